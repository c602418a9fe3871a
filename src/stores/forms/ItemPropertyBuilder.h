#pragma once

#include <QString>
#include <functional>

class QWidget;
class TCustomProps;

// Builds one label and one drop-down per user-defined property into a holder widget and
// keeps the item's values in step with the choices.
class TItemPropertyBuilder
{
public:
    TItemPropertyBuilder(QWidget *Holder, TCustomProps *Props);
    virtual ~TItemPropertyBuilder() = default;
    void BuildFieldsControls();
    void DisplayData();
    // Asks for the Arabic and Latin names of a new value; false when cancelled. Windows
    // replace it; the default asks nothing and takes the typed text for both names.
    std::function<bool(QString &NameA, QString &NameL)> OnAskNewValue;
    // Enter in the combo of a property: a text that is not among its values is added.
    void CommitTypedValue(quint32 PropId);

    QWidget *Holder;
    TCustomProps *Props;
};
