#pragma once

namespace Quilbran {

// What assistive technology (a screen reader, through Qt's accessibility bridge) is told about the
// program's own controls, where Qt's standard interfaces do not fit them:
// - a ClickableImage is a push button with a press action that runs its command (a LinkLabel a
//   link with the same action);
// - a Chart is a chart, named by whatever accessible name its owner gives it;
// - a display-only MaskedDateEdit is read-only text, neither editable nor taking an edit action;
// - a JustifiedLabel is static text named by its paragraph.
// Every control of those classes installs this once, when it is created.
namespace Accessibility {

void install();

} // namespace Accessibility

} // namespace Quilbran
