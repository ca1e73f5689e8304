#include "widgets/accessibility.h"

#include <QAccessible>
#include <QHash>
#include <QMetaObject>

namespace Quilbran {

namespace {

// The registered classes by the name the meta-object gives them ("Quilbran::Chart").
QHash<QString, Accessibility::Maker> &makers()
{
    static QHash<QString, Accessibility::Maker> registered;
    return registered;
}

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    const Accessibility::Maker make = makers().value(className);
    return make ? make(object) : nullptr; // null: the interface of the next class up
}

} // namespace

namespace Accessibility {

void install(const QMetaObject &meta, Maker make)
{
    if (makers().isEmpty())
        QAccessible::installFactory(factory);
    makers().insert(QLatin1String(meta.className()), make);
}

} // namespace Accessibility

} // namespace Quilbran
