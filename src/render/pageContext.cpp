/*
 * Copies the settings-backed fields of a PageContext from the settings store, the current theme
 * and the vendor service.
 */
#include "render/pageContext.h"

#include "config/settings.h"
#include "render/pageHead.h"

namespace mivo {

void PageContext::loadSettings()
{
    showInfoPanel = settings::ShowInfoPanel();
    autoPronounce = settings::AutoPronounce();
    soundLoop = settings::SoundLoop();
    multiSearchTimeBetween = settings::MultiSearchTimeBetween();
    themeFolder = CurrentThemeFolder();
    vendor = VendorService::FromSettings();
}

} // namespace mivo
