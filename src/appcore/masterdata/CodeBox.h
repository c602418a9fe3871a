#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace masterdata {

// The box where a code is typed and looked up (a party, an account, an item, a store, a
// safe): what is typed is looked up when the box is left by any means (Tab, Shift+Tab, a
// click elsewhere) and when its window acts on what is typed (a save), as Enter looks it up.
// A code that finds nothing is refused with a message that names the box's field; the box
// keeps what was typed and takes the focus back; Escape puts back what the program showed.
// Nothing is looked up for a text the program put there itself (the edit's modified flag
// tells typing from it) or for an empty box.
class TCodeBox : public QObject
{
public:
    // Lookup: true when the code was found and taken (its taker usually shows it again).
    TCodeBox(QLineEdit *Edit, std::function<bool(const QString &Code)> Lookup);
    ~TCodeBox() override;

    // The code box watching Edit, if any.
    static TCodeBox *Of(const QLineEdit *Edit);
    // Every code box inside Window with a typed code looks it up; false when one refused its
    // code (it has the focus and its message was shown).
    static bool CommitAll(QWidget *Window);

    // Whether a typed code waits to be looked up.
    bool Pending() const;
    // Looks the typed code up when one is pending (Always: any code the box shows that was
    // not the last one found); false when it was refused.
    bool Commit(bool Always = false);
    // Enter looks the code up here (and is kept from the window's default button while a
    // code waits); off where the window handles Enter itself and calls Commit.
    void SetLookUpOnEnter(bool Value) { FLookUpOnEnter = Value; }
    // The field's name in the refusal; by default the label in front of the box.
    void SetFieldName(std::function<QString()> Name) { FFieldName = std::move(Name); }
    QString FieldName() const;
    QLineEdit *Edit() const { return FEdit; }
    // Said instead of the standard refusal (a window that words it its own way).
    std::function<void(const QString &Code)> OnRefuse;

    // The refusal of a code nothing has, naming the field.
    static QString NotFoundText(const QString &Field, const QString &Code);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Refuse(const QString &Code);

    QPointer<QLineEdit> FEdit;
    QPointer<QObject> FEditObject; // the same box, for the destructor
    std::function<bool(const QString &)> FLookup;
    std::function<QString()> FFieldName;
    QString FLastFound;
    QString FProgramText; // what the program last put into the box
    bool FLookUpOnEnter = false;
    bool FBusy = false;
};

} // namespace masterdata
