#pragma once

#include <QComboBox>

namespace Quilbran {

// A yes/no fact of the bilan answered by one key: "o" oui, "n" non, "r", Suppr or Retour arrière
// "non renseigné"; each key answers and takes the keyboard to the next field, so that a run of facts
// costs one key each. The list keeps "non renseigné", "Oui", "Non" in that order (its index is the
// answer), opens with Alt+Bas or F4 as any list, and tells its state to assistive technology as
// its value, with the keys in its description.
class YesNoBox : public QComboBox
{
    Q_OBJECT
public:
    explicit YesNoBox(QWidget *parent = nullptr);

    // The keys, as the tooltip and the accessible description say them.
    static const QString kKeysText;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace Quilbran
