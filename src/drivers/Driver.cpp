/*
 * Builds, resets, copies and rescales one driver record. Reset clears the data and the simulation
 * block, fills each parameter and status letter from the parameter table, then derives the air
 * from the environment. Assign copies another driver and rebuilds the model from the copy.
 */
#include "Driver.h"

#include "drivers/DriverParameters.h"
#include "settings/Settings.h"
#include "common/AirProperties.h"
#include "drivers/DriverModel.h"

namespace bextor {

TDriverObject::TDriverObject(const TEnvironment& environment) { Reset(environment); }

void TDriverObject::Reset(const TEnvironment& environment) {
  Data = TDriverData();
  Sim = TDriverSimulation();
  for (const auto& parameter : DriverParameters()) {
    SetParameterValue(Data, parameter, parameter.ResetValue);
    Data.ParState[static_cast<std::size_t>(parameter.Pos)] = parameter.ResetLetter;
  }
  Data.DateAdded = Data.DateModified = Now();
  // Density must come first because the speed of sound is computed from it.
  Data.roo = AirDensity(environment.Temperature, environment.AirPressure, environment.Humidy);
  Data.c = SoundVelocity(environment.AirPressure, Data.roo);
}

void TDriverObject::Assign(const TPersistent& source) {
  const auto* driver = dynamic_cast<const TDriverObject*>(&source);
  if (!driver) return TPersistent::Assign(source);
  SetFileName(driver->FFileName);
  Data = driver->Data;
  Sim = driver->Sim;
  // The copied working values are recomputed from the copied data; FSignal and FOptions are not
  // copied.
  PrepareDriverModel(*this);
}

std::vector<TPropInfo> TDriverObject::PublishedProperties() {
  return {{"FileName", TPropKind::String, [this] { return TPropValue(FFileName); },
           [this](const TPropValue& v) { SetFileName(std::get<std::string>(v)); }}};
}

void TDriverObject::SetVCConnection(int mode) {
  const double coils = Data.numVC;
  if (Data.Re <= 0.0 || Data.BL <= 0.0 || Data.numVC < 2) return;
  if (Data.VCCon == 1 && mode == 2) {
    // Series multiplies BL by the coil count and Re by its square. Two coils at Re 4 Ω and BL 5
    // T·m become 16 Ω and 10 T·m, and switching back divides them again.
    Data.BL *= coils;
    Data.Re *= coils * coils;
    Data.VCCon = 2;
  } else if (Data.VCCon == 2 && mode == 1) {
    Data.BL /= coils;
    Data.Re /= coils * coils;
    Data.VCCon = 1;
  }
}

void TDriverObject::SetFileName(const std::string& file_name) {
  if (file_name != FFileName) FFileName = file_name;
}

void TDriverObject::SetProjectRecords(TSignalSource* signal, TSimulatorOptions* options) {
  FSignal = signal;
  FOptions = options;
}

}  // namespace bextor
