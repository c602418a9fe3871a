#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "trade/SalePurchModule.h"

class TPurchaseDoc;
class TDoc;

enum : int {
    // Registered with the module; no operation raises it.
    peNotifyNoSupplier = 4000,
};

// The module every purchase window drives: its documents are purchase documents, its men
// the purchase men, its parties the suppliers.
class TPurchaseModule : public TSalePurchModule
{
public:
    using TSalePurchModule::TSalePurchModule;
    QString ClassName() const override { return QStringLiteral("TPurchaseModule"); }

    TPurchaseDoc *Doc() const;

    void RegisterModuleErrors() override;
    int ModuleMainType() const override { return 4; }
    void GetRepTypes(QString &Text) override { Text = QStringLiteral("2,4"); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    bool GetFastDocLoad() override;
    void GetWorkSalesManData() override;
    TCacheSalesMan *GetWorkMan() override;
    void DoSelectOwner(std::function<void(quint32 Id)> CallBack) override;
    // The purchase man of the workers list with this id, or none; the module does not change.
    TCacheSalesMan *UseMan(quint32 Number) override;
    std::unique_ptr<TBaseOwnerComboSearchList> CreateOwnerSearchList() override;

    // Asks the find-the-other-document dialog for a purchase order and makes it the source.
    void FindSourcDocPurchOrder();
    // The suppliers' opening balances as one document per branch.
    static bool EndSuppliers_StartUp(int Date, std::function<void(TDoc *)> CallBack,
                                     TAbstractDbEngine *Engine = nullptr);
};

// The supplier combo search of the purchase windows.
class TSupplierComboSearchList : public TOwnerComboSearchList
{
public:
    using TOwnerComboSearchList::TOwnerComboSearchList;

protected:
    void InitializeParams() override;
};

// The suppliers' close-database step of the opening stage (date, progress callback);
// nothing of the system runs it yet.
extern std::function<bool(int Date, std::function<void(TDoc *)> CallBack)> FCloseDbPurchases;

// The registrations of the purchase module: its module class and its close step.
void RegisterPurchaseModule();
