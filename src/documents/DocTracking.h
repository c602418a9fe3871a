#pragma once

#include <QString>

#include "documents/DocComponent.h"

// The tracking component: one row in docs_tracking for every action on a stored document,
// with the user, the time and the workstation.
class TBaseDocTracking : public TDocTracking
{
public:
    using TDocTracking::TDocTracking;
    QString ClassName() const override { return QStringLiteral("TBaseDocTracking"); }

    // One row for this component's document; true when it was inserted.
    bool DoSaveTracking(TDocUserAction Action) override;

    // One row for each of the listed documents (ids separated by commas) that exists; true
    // when at least one row was written. A list holding anything but ids writes nothing.
    static bool DoSaveDocTracking(TDbObject *Db, const QString &DocIds, TDocUserAction Action);
    // The history of a document: time, user name, action and workstation.
    static QString GetDocTrackingSql(qint64 DocId);
    // Start-up schema step: adds docs_tracking.MachineName where it is missing.
    static bool UpgradeDocTracking(TDbObject *Db);
    // The workstation's name as tracking rows keep it (at most 30 characters).
    static QString MachineName();
};
