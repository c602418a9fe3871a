#pragma once

// The customers window of the optics trade: the general customers window with a group of
// the customer's spectacle prescription (interpupillary distance, reading addition, and the
// sphere, cylinder and axis of each eye), kept in the customer's custom data.

#include <QString>
#include <array>
#include <memory>

#include "trade/forms/CustForms.h"
#include "variants/optics/OpticsEngine.h"

class QGroupBox;
class QLabel;
class TMyEdit;

class TOptics_FrmCusts : public TSale_FrmCusts
{
    Q_OBJECT
public:
    explicit TOptics_FrmCusts(QWidget *AOwner = nullptr);
    ~TOptics_FrmCusts() override;

    bool DoNew() override;
    // A prescription value that cannot be (an axis of 200) is refused in words, its edit
    // takes the cursor and nothing is saved.
    bool DoSave() override;
    void LoadFormStrings() override;

    // A new prescription object (the window's own, over its custom-data lines).
    void CreateCustomData();
    // The edits show the prescription of the custom data.
    void DisplayCustomData();
    // An edit's text becomes the value of its index (its tag − 10).
    void EdtIPDChange(TMyEdit *Edit);
    TMyOpticsDataCust *OpticsData() const { return FOptics.get(); }

    QGroupBox *GrpOptics = nullptr;
    TMyEdit *EdtIPD = nullptr, *EdtADD = nullptr;
    TMyEdit *EdtSph_L = nullptr, *EdtCyl_L = nullptr, *EdtAxis_L = nullptr;
    TMyEdit *EdtSph_R = nullptr, *EdtCyl_R = nullptr, *EdtAxis_R = nullptr;
    QLabel *LblIPD = nullptr, *LblADD = nullptr, *LblLeft = nullptr, *LblRight = nullptr;
    QLabel *LblSph = nullptr, *LblCyl = nullptr, *LblAxis = nullptr;
    // The eight edits by index (tag − 10).
    std::array<TMyEdit *, OpticsPropCount> Edits() const;

protected:
    void Table1RecordMoved() override;

private:
    std::unique_ptr<TMyOpticsDataCust> FOptics;
    bool FDisplaying = false;
};

// The pop-up that adds one optics customer for a document.
class TOptics_FrmCustsPopup : public TOptics_FrmCusts
{
    Q_OBJECT
public:
    explicit TOptics_FrmCustsPopup(QWidget *AOwner = nullptr);
};

// Registers both windows by name and makes the pop-up the one that adds customers.
void RegisterOpticsCustForms();
