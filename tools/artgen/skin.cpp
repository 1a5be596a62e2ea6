/*
 * Binds the shared colours and rows into gradients; bottom() is exclusive, hence the header's - 1.
 */
#include "skin.h"

namespace skin {

Paint header_band() {
  return vertical_gradient(0, {84, 186, 80}, kHeaderBand.bottom() - 1, {30, 128, 40});
}

Paint lower_panel() {
  return vertical_gradient(kPanelGradientTop, kPanelTop, kPanelGradientBottom, kWhite);
}

}  // namespace skin
