#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "foundation/SimpleStringList.h"

class QWidget;
class TAbstractRecordSet;
class TCustomStoreItem;
class TDbObject;

// A name=value list with typed access by name or by index; a view may read and write the
// lines of another list (its source) instead of its own.
class TBaseItemProps
{
public:
    explicit TBaseItemProps(TBaseItemProps *Src = nullptr) : FSrc(Src) {}
    virtual ~TBaseItemProps() = default;
    TBaseItemProps(const TBaseItemProps &) = delete;
    TBaseItemProps &operator=(const TBaseItemProps &) = delete;

    virtual QString GetValues(const QString &Name) const;
    virtual void SetValues(const QString &Name, const QString &Text);
    virtual QString MapIndexToKey(int Index) const { return QString::number(Index); }
    virtual int MapKeyToIndex(const QString &Key) const;
    virtual double GetValueF(int Index) const;
    virtual void SetValueF(int Index, double V);
    virtual int GetValueI(int Index) const;
    virtual void SetValueI(int Index, int V);
    virtual QString GetValue(int Index) const { return GetValues(MapIndexToKey(Index)); }
    virtual void SetValue(int Index, const QString &Text) { SetValues(MapIndexToKey(Index), Text); }

    bool Modified() const { return FModified; }
    void SetModified(bool V) { FModified = V; }
    // The own lines (name=value each).
    TSimpleStringList &Lines() { return FLines; }
    const TSimpleStringList &Lines() const { return FLines; }
    QString Text() const;
    void SetText(const QString &Text);
    int Count() const { return FLines.Count(); }

    std::function<void(TBaseItemProps *Sender, int Index)> OnPropModify;

protected:
    TBaseItemProps *FSrc;
    TSimpleStringList FLines;
    bool FModified = false;
};

// The ceramic data of a tile, kept in the properties of its item.
class TPropsCeramic : public TBaseItemProps
{
public:
    using TBaseItemProps::TBaseItemProps;
    QString MapIndexToKey(int Index) const override;
    int MapKeyToIndex(const QString &Key) const override;

    double SlabWidth() const { return GetValueF(0); }
    double SlabHeight() const { return GetValueF(1); }
    int CartonSlabs() const { return GetValueI(2); }
    double CartonWeight() const { return GetValueF(3); }
    double CartonMetersX() const { return GetValueF(4); }
    int PackageCartons() const { return GetValueI(5); }
    double SlabArea() const;
    double CartonMeters() const;
    double PackageMeters() const;
    double PackageWeight() const;
};

// The free data of an item or a line: model, specifications and property values.
class TCustomProps : public TBaseItemProps
{
public:
    TCustomProps();
    virtual void SetSpecifications(const QString &V);
    virtual void SetItemModel(const QString &V);
    // Column Col the row id (0: no row), then model, specifications and the lines.
    virtual bool Load(TAbstractRecordSet *Rs, int Col);
    virtual double SaleUntFactor() const;
    void DoNew();
    void ClearData();

    TPropsCeramic *Ceramic() { return FCeramic.get(); }
    QString ItemModel() const { return FItemModel; }
    QString Specifications() const { return FSpecifications; }
    bool HaveValues() const;
    quint32 DbId() const { return FDbId; }
    bool IsNew() const { return FIsNew; }

protected:
    bool FIsNew = true;
    quint32 FDbId = 0;
    QString FSpecifications;
    QString FItemModel;
    std::unique_ptr<TPropsCeramic> FCeramic;
};

// The properties row of an item: values and model only for true items, specifications for
// every item but notes.
class TItemProps : public TCustomProps
{
public:
    explicit TItemProps(TCustomStoreItem *Owner) : FOwner(Owner) {}
    void SetValues(const QString &Name, const QString &Text) override;
    void SetValue(int Index, const QString &Text) override;
    void SetSpecifications(const QString &V) override;
    void SetItemModel(const QString &V) override;
    bool Save(TDbObject &Db);
    void AfterSave(bool Success);

private:
    TCustomStoreItem *FOwner;
    bool FInsertedNow = false;
};

