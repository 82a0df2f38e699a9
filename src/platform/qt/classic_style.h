#pragma once
// The dialogs' check boxes and radio buttons have the original's small heights (13 pixels);
// this style keeps their indicators within them.

class QStyle;
class QWidget;

namespace brikko {

// A proxy of the application's style with classic indicator sizes; lives for the whole run.
QStyle* classicStyle();

// Gives every check box and radio button under `root` the classic style.
void applyClassicStyle(QWidget* root);

} // namespace brikko
