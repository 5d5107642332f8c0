#include "app/InstallCheck.hpp"

#include "garage/CarCatalog.hpp"
#include "localisation/LanguageDataManager.hpp"

namespace app {

std::vector<std::string> installProblems() {
    std::vector<std::string> problems;
    // Without a language every button and message is blank.
    if (game::LanguageDataManager::instance().GetLangCodes().empty())
        problems.push_back("Its texts cannot be read: the resource 'languages' holds no language.");
    // Without a car the garage is empty and no drive can start.
    if (game::CarCatalog::load().cars().empty())
        problems.push_back(
            "Its cars cannot be read: 'content/garage' and 'content/cars' hold no usable car.");
    return problems;
}

}  // namespace app
