#pragma once
// The project's measurements in its project file: a section "Measurements" after the sections
// every project file has, which readers of those sections leave alone. "Count" measurements,
// each with the keys "measurement%dfile" (the path), "measurement%dkind" ("Response" or
// "Impedance"), "measurement%dshown" (boolean), "measurement%dcolor" (0x00BBGGRR) and
// "measurement%doffset" (dB), %d counting from 0 as the filters' keys do.

#include <string>
#include <vector>

namespace bextor {

class TIniFile;
class TProject;

// Writes the section when the project has measurements, or updates it to the project's list
// (also to none) when the file already has one; a project without measurements in a file
// without the section writes nothing, so such files stay as they were. Keys of measurements
// beyond the new count are removed.
void WriteMeasurementsIni(TIniFile& ini, const TProject& project);

// Reads the section into the project's measurements and reads each measurement's file (a
// relative path is taken from the project file's folder). A file that cannot be read leaves
// its measurement in the list, marked missing, with a warning; so does a count out of range.
void ReadMeasurementsIni(const TIniFile& ini, TProject& project, std::vector<std::string>& warnings);

}  // namespace bextor
