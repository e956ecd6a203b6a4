// The rules of the jury's problem-wide settings (PackageSettings), the same
// wherever a setting is given: on package's command line or in a manifest.
// Each fault function gives "" for a value that holds, else the reason.
#pragma once

#include "package_layout.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace jury {

// The longest contest time limit: a day.
inline constexpr double kMaxContestTimeLimitSeconds = 86400.0;

// A task's short name, which CMS and ejudge take as a name and a folder.
std::string nameFault(const std::string& text);
// Above 0, at most a day, in whole milliseconds (as ejudge takes it).
std::string contestTimeLimitFault(const std::string& text);
std::string rightsOwnerFault(const std::string& text);
// The languages the judges' messages speak: ru and en.
const std::vector<std::string>& languages();
// problemtools' licenses.
const std::vector<std::string>& licenses();
// The license and the rights owner go together, as problemtools checks:
// unknown and public domain have no owner, every other license has one.
enum class RightsFault { None, OwnerOfNoLicense, LicenseWithoutOwner };
RightsFault rightsFault(const PackageSettings& settings);

// A contest time limit as the settings are written: "2", "1.5", "0.125".
std::string contestTimeLimitText(double seconds);

}  // namespace jury
