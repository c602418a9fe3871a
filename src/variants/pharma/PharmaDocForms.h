#pragma once

// The document windows of the pharmacy: the sales invoice and the point of sale with the
// prescribing doctor's box, the purchase windows on the pharmacy's purchase document, and
// the store, purchase and sales windows that fill a document from a file of the national
// drug track-and-trace system (RSD).

#include <QPointer>
#include <QString>
#include <functional>

#include "foundation/BiRecords.h"
#include "stores/forms/AssemblyForms.h"
#include "stores/forms/StoreDocForms.h"
#include "trade/forms/PurchDocForms.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePOSForms.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class TItemsGridManager;
class TMyEdit;
class TPharmaSaleDoc;
class TStoreDoc;

namespace PharmaHooks {
// Asks for the RSD file to read; empty when the person cancels. Tests answer it.
extern std::function<QString(QWidget *Parent, TLangOption Lang)> FOpenRSDFile;
} // namespace PharmaHooks

// The file the person chooses (an open-file dialog of ".csv" files); empty on cancel.
QString OpenRSDFile(QWidget *Parent, TLangOption Lang);
// Asks for a file and fills the document from it; false when no file was chosen.
bool RSDImportCSV(TStoreDoc *Doc, QWidget *Parent, TLangOption Lang);
// The caption of the RSD menu item in that language.
QString RSDMenuCaption(TLangOption Lang);
// Adds the RSD item to Menu, its handler bound to Window; the item.
QAction *AddPopMenuItem(QMenu *Menu, TLangOption Lang, std::function<void()> Handler, QObject *Window);

// The doctor's label, edit and their box.
struct TDoctorBox
{
    QGroupBox *GrpDoctor = nullptr;
    QLabel *LblDoctor = nullptr;
    TMyEdit *EdtDoctor = nullptr;
    // The label's text in the interface's language.
    void Retranslate();
};

// --- sales ---------------------------------------------------------------------------------

class TSale_FrmSalesInv_Pharma : public TSale_FrmSalesInv
{
    Q_OBJECT
public:
    using TSale_FrmSalesInv::TSale_FrmSalesInv;

    QGroupBox *GrpDoctor = nullptr;
    QLabel *LblDoctor = nullptr;
    TMyEdit *EdtDoctor = nullptr;
    QAction *MnuRSDFile = nullptr;

    TPharmaSaleDoc *PharmaDoc() const;
    void EdtDoctorExit();
    void RSD_ItemClick();

    void PutData() override;
    void ReArrangeControls() override;
    void DoSaveDoc() override;
    TDocModuleClass GetModuleClass() const override;

protected:
    void MyCreate() override;
    void LangChanged() override;

private:
    TDoctorBox FDoctor;
};

class TSale_FormPOS_Pharma : public TSale_FrmSalesPOS
{
    Q_OBJECT
public:
    using TSale_FrmSalesPOS::TSale_FrmSalesPOS;

    QGroupBox *GrpDoctor = nullptr;
    QLabel *LblDoctor = nullptr;
    TMyEdit *EdtDoctor = nullptr;

    TPharmaSaleDoc *PharmaDoc() const;
    void EdtDoctorExit();

    void PutData() override;
    void DoSaveDoc() override;
    TDocModuleClass GetModuleClass() const override;

protected:
    void MyCreate() override;
    void LangChanged() override;

private:
    TDoctorBox FDoctor;
};

// --- purchases -----------------------------------------------------------------------------

class TPurch_FrmPurchasesInv_Pharma : public TPurch_FrmPurchasesInv
{
    Q_OBJECT
public:
    using TPurch_FrmPurchasesInv::TPurch_FrmPurchasesInv;
    QAction *MnuRSDFile = nullptr;
    void RSD_ItemClick();
    TDocModuleClass GetModuleClass() const override;

protected:
    void MyCreate() override;
    void LangChanged() override;
};

class TPurch_FrmInvReturn_Pharma : public TPurch_FrmInvReturn
{
    Q_OBJECT
public:
    using TPurch_FrmInvReturn::TPurch_FrmInvReturn;
    QAction *MnuRSDFile = nullptr;
    void RSD_ItemClick();
    TDocModuleClass GetModuleClass() const override;

protected:
    void MyCreate() override;
    void LangChanged() override;
};

class TPurch_FrmPurchasesInvOrder_Pharma : public TPurch_FrmPurchasesInvOrder
{
    Q_OBJECT
public:
    using TPurch_FrmPurchasesInvOrder::TPurch_FrmPurchasesInvOrder;
    TDocModuleClass GetModuleClass() const override;
};

// --- stores --------------------------------------------------------------------------------

class TStore_FrmDocBase_Pharma : public TStore_FrmDocBase
{
    Q_OBJECT
public:
    using TStore_FrmDocBase::TStore_FrmDocBase;
    QAction *MnuRSDFile = nullptr;
    void RSD_ItemClick();

protected:
    void MyCreate() override;
    void LangChanged() override;
};

// A typed window of the pharmacy: document type Type, window number WindowId of the stores
// module, as the general window of that type.
template <int Type, int WindowId>
class TStore_FrmDocPharmaTyped : public TStore_FrmDocBase_Pharma
{
public:
    using TStore_FrmDocBase_Pharma::TStore_FrmDocBase_Pharma;
    static int ClassDocTypeId() { return Type; }
    int GetDocTypeId() const override { return Type; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 2;
        AFormId = quint32(WindowId);
        ADesignLang = loLatin;
    }
};

class TStore_FrmDocAdd_Pharma : public TStore_FrmDocPharmaTyped<201, 207>
{
    Q_OBJECT
public:
    using TStore_FrmDocPharmaTyped::TStore_FrmDocPharmaTyped;
};

class TStore_FrmDocOut_Pharma : public TStore_FrmDocPharmaTyped<204, 208>
{
    Q_OBJECT
public:
    using TStore_FrmDocPharmaTyped::TStore_FrmDocPharmaTyped;
};

class TStore_FrmDocStart_Pharma : public TStore_FrmDocStart
{
    Q_OBJECT
public:
    using TStore_FrmDocStart::TStore_FrmDocStart;
    QAction *MnuRSDFile = nullptr;
    void RSD_ItemClick();

protected:
    void MyCreate() override;
    void LangChanged() override;
};

// Registers the pharmacy's document windows, each with the opener of its type.
void RegisterPharmaDocForms();
