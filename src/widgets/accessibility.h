#pragma once

class QAccessibleInterface;
class QObject;
struct QMetaObject;

namespace Quilbran {

// What assistive technology (a screen reader, through Qt's accessibility bridge) is told about the
// program's own controls where Qt's standard interfaces do not fit them. Each such control registers
// its own interface when it is created; this knows none of them.
namespace Accessibility {

// Makes `make` describe the objects whose class is exactly the one `meta` describes (a subclass is
// asked for under its own name first). `make` may answer null: the object is then described as the
// class above its own would be. Registering a class again replaces its maker.
using Maker = QAccessibleInterface *(*)(QObject *object);
void install(const QMetaObject &meta, Maker make);

} // namespace Accessibility

} // namespace Quilbran
