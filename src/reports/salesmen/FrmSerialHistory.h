#pragma once

// The documents that moved one serial number: the serial typed is looked up (as typed,
// quotes and all), the item that carries it is named, and every document of that piece is
// listed; a double click opens the document at the line that moved it.

#include <QString>

#include "reports/common/RepGridWindow.h"

class QLineEdit;

class TSale_FrmSerialHistory : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmSerialHistory(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The item found for the serial of the last display (0: none).
    quint32 ItemId = 0;

    QWidget *PanSerial = nullptr;
    QLabel *LblItemSerial = nullptr, *LblItemName = nullptr;
    QLineEdit *EdtSerial = nullptr, *EdtItemName = nullptr;

    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QVariantList DocOpenParams() const override;

protected:
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    // The serial of the last display.
    QString FSerial;
};
