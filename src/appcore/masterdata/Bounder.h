#pragma once

// Ties the edit controls of a window to the fields of a table view: moving through the
// table shows each record in the controls, posting the record takes the controls' values
// back into the fields.

#include <QPointer>
#include <QVariant>
#include <functional>
#include <vector>

#include "foundation/db/AbstractQuery.h"

class QWidget;

struct TBoundItem
{
    QPointer<QWidget> BoundControl; // cleared by itself when the control goes
    quint8 BoundField = 0;
};

class TBounder : public TAbstractDataSource
{
public:
    using TBoundEvent = std::function<void(QWidget *Control, QVariant &Value)>;

    explicit TBounder(QObject *AOwner = nullptr);

    std::vector<TBoundItem> &Items() { return FItems; }
    void AddItem(QWidget *Control, quint8 Field) { FItems.push_back({Control, Field}); }
    qint64 Row() const { return FRow; }

    TBoundEvent OnBoundGet; // after a control is read, before the value goes into the field
    TBoundEvent OnBoundPut; // before a value is written into a control

    virtual void PutControlData(QWidget *Control, const QVariant &Value);
    virtual void GetControlData(QWidget *Control, QVariant &Value);
    virtual void ClearControls();
    virtual void GetData();
    virtual void PutData();
    virtual void PutDefData();

    void DoNotifyControls(TDataSetNotify Operation, qint64 Row) override;
    void NotifyDestroy() override;

private:
    std::vector<TBoundItem> FItems;
    qint64 FRow = -1;
};
