#pragma once

// The counter-party chooser of a voucher window: a kinds combo, a code edit, a searchable
// name combo and a search button working together on the voucher's current kind.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "appcore/masterdata/CodeBox.h"
#include "documents/SafeOtherSide.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;
class TComboBoxSearch_List;
class TDoc;
class TMultiColComboBoxFull;

class TSafeOtherSideGui : public QObject
{
public:
    // Binds the name combo, the code edit (emptied) and the search button.
    TSafeOtherSideGui(TMultiColComboBoxFull *Combo, QLineEdit *Edt, QAbstractButton *Btn);
    ~TSafeOtherSideGui() override;

    // Follows the voucher: a new voucher clears the chooser, a loaded one is shown. The
    // document gives its kind and counter-party through ISafeOtherSideDoc.
    void SetWorkDoc(TDoc *Doc);
    void SetMainCombo(QComboBox *Combo);
    void SetNextControl(QWidget *Control) { FNextControl = Control; }

    // Takes the document's kind when it changed (the name combo then searches that kind),
    // then shows the document's counter-party.
    void OtherSideTypeChanged();
    void DisplayDocData();
    void ClearData();

    TSafeOtherSideType *OtherSide() const { return FOtherSide; }
    TSafeOtherSideTypeList *LstOtherSideType() const { return FLstOtherSideType; }
    // Called with the counter-party chosen.
    std::function<void(TBiRecord *Rec)> OnSearch;

    void BtnClick();
    void EdtCodeKeyUp(int Key);
    void SendSearchResult(TBiRecord *Rec);

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    ISafeOtherSideDoc *DocSide() const;
    TLangOption DocLang() const;
    void ShowCounterParty(TBiRecord *Rec, bool WithCode);
    void BindSearchList();
    // Moves the focus on, to a control that can take it.
    void FocusNext();
    void FocusTo(QWidget *Control);
    // The counter-party of the typed code taken and shown; false when there is none.
    bool TakeCode(const QString &Code);

    TSafeOtherSideType *FOtherSide = nullptr;
    TSafeOtherSideTypeList *FLstOtherSideType = nullptr;
    QPointer<QComboBox> FMainCombo;
    QPointer<TMultiColComboBoxFull> FCombo;
    QPointer<QLineEdit> FEdt;
    QPointer<QAbstractButton> FBtn;
    std::unique_ptr<TComboBoxSearch_List> FComboList;
    TDoc *FDoc = nullptr;
    QPointer<QWidget> FNextControl;
    QPointer<masterdata::TCodeBox> FCodeBox; // owned by the code edit
};
