#pragma once
// What the simulation reports while it prepares a sweep (a sealed box's Q, a system
// resonance, a passive radiator's tuning with its added mass) and where the project keeps it.

namespace bextor {

class TProject;

// Stores one report (a TSimInfoCode and its value) in the project: icQtc in the box's
// CurrQtc; icResonance in CurrFsc and, for the closed box, the 4th-order bandpass and the
// passive-radiator box (whose Fr is this resonance rather than a port tuning), also in Fr;
// icPRResonance in the passive radiator's Fsm. Other codes are ignored. The modified flag
// stays as it was: these values are results, not edits. True when a stored value changed.
bool ApplyDerivedValue(TProject& project, int code, double value);

}  // namespace bextor
