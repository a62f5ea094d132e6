#pragma once
// The toolbar's pictures, drawn in code: one small glyph per button key.
#include <QIcon>
#include <QString>

namespace qel::ui {

// The picture of the button with this key (blank for an unknown key).
QIcon ToolbarIcon(const QString& key);

}  // namespace qel::ui
