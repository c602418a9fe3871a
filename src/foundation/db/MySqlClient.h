#pragma once

// The MariaDB/MySQL client library, loaded at run time. Only its types and constants come
// from the development header; every call goes through the table below, filled from the
// library once per process.
#include <mysql.h>

#include <QString>
#include <QStringConverter>

namespace mysqlclient {

enum TLibState { lsNotLoaded = 0, lsNotFound = 1, lsNotCompatible = 2, lsReady = 3 };

struct Api
{
    MYSQL *(*init)(MYSQL *);
    int (*options)(MYSQL *, enum mysql_option, const void *);
    MYSQL *(*real_connect)(MYSQL *, const char *, const char *, const char *, const char *, unsigned int,
                           const char *, unsigned long);
    void (*close)(MYSQL *);
    int (*ping)(MYSQL *);
    int (*select_db)(MYSQL *, const char *);
    int (*real_query)(MYSQL *, const char *, unsigned long);
    MYSQL_RES *(*store_result)(MYSQL *);
    MYSQL_RES *(*use_result)(MYSQL *);
    int (*next_result)(MYSQL *);
    void (*free_result)(MYSQL_RES *);
    my_ulonglong (*affected_rows)(MYSQL *);
    my_ulonglong (*insert_id)(MYSQL *);
    unsigned int (*errno_)(MYSQL *);
    const char *(*error)(MYSQL *);
    my_ulonglong (*num_rows)(MYSQL_RES *);
    unsigned int (*num_fields)(MYSQL_RES *);
    MYSQL_FIELD *(*fetch_fields)(MYSQL_RES *);
    MYSQL_FIELD *(*fetch_field_direct)(MYSQL_RES *, unsigned int);
    MYSQL_ROW (*fetch_row)(MYSQL_RES *);
    unsigned long *(*fetch_lengths)(MYSQL_RES *);
    void (*data_seek)(MYSQL_RES *, my_ulonglong);
    MYSQL_ROW_OFFSET (*row_tell)(MYSQL_RES *);
    MYSQL_ROW_OFFSET (*row_seek)(MYSQL_RES *, MYSQL_ROW_OFFSET);
    unsigned long (*real_escape_string)(MYSQL *, char *, const char *, unsigned long);
    unsigned int (*field_count)(MYSQL *);
    // Not required of a compatible library; null when it lacks the call.
    my_socket (*get_socket)(MYSQL *);
    unsigned long (*thread_id)(MYSQL *);
};

// Loads the library at Path unless one is already loaded (ready or not compatible). A
// path without a folder is looked up by the system loader.
TLibState load(const QString &Path);
TLibState state();
// The call table; only valid in state lsReady.
const Api &api();

} // namespace mysqlclient

namespace mysqlclient {
// Text in the given MySQL character set to and from bytes; unknown sets are read as UTF-8.
QByteArray encode(const QString &CharSet, const QString &S);
QString decode(const QString &CharSet, const char *P, qsizetype Len);
// Whether text in the character set is read and written as UTF-8 (also unknown sets).
bool isUtf8(const QString &CharSet);
// A stateless decoder for the character set; invalid for UTF-8 (read with fromUtf8).
QStringDecoder decoder(const QString &CharSet);
} // namespace mysqlclient
