#pragma once

#include <QComboBox>

namespace Quilbran {

// A list of the bilan with more than two answers, picked by the first letter of its choice: a letter
// that begins one choice only answers and takes the keyboard to the next field, so that a run of
// facts costs one key each, as the yes/no rows do. A letter shared by several choices ("c" for
// "Chronique" and "Cirrhose") picks them in turn as any list does and leaves the keyboard on the
// list, so that the physician reaches each with the same key.
class ChoiceBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace Quilbran
