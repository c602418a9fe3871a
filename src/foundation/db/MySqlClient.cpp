/*
 * Opens the client library with dlopen, fills a table of function pointers from it, and converts
 * text between QString and the bytes of a MySQL character set. The load result, the library handle
 * and the table are shared by the whole process, so load must have returned lsReady before a
 * pointer from api is called. The text functions need no library: they all map the set to a Qt
 * codec name through codecName and fall back to UTF-8 when that name is empty or Qt has no such
 * codec.
 */
#include "foundation/db/MySqlClient.h"

#include <dlfcn.h>

namespace mysqlclient {

namespace {
TLibState g_state = lsNotLoaded;
void *g_handle = nullptr;
Api g_api{};

// Every entry point a compatible client library offers; the engine uses a subset.
const char *const kRequired[] = {
    "mysql_num_rows", "mysql_num_fields", "mysql_eof", "mysql_fetch_field_direct", "mysql_fetch_fields",
    "mysql_row_tell", "mysql_field_tell", "mysql_field_count", "mysql_affected_rows", "mysql_insert_id",
    "mysql_errno", "mysql_error", "mysql_info", "mysql_thread_id", "mysql_character_set_name", "mysql_init",
    "mysql_change_user", "mysql_real_connect", "mysql_close", "mysql_select_db", "mysql_query",
    "mysql_send_query", "mysql_read_query_result", "mysql_real_query", "mysql_shutdown",
    "mysql_dump_debug_info", "mysql_refresh", "mysql_kill", "mysql_ping", "mysql_stat",
    "mysql_get_server_info", "mysql_get_client_info", "mysql_get_host_info", "mysql_get_proto_info",
    "mysql_list_dbs", "mysql_list_tables", "mysql_list_fields", "mysql_list_processes", "mysql_store_result",
    "mysql_use_result", "mysql_options", "mysql_free_result", "mysql_data_seek", "mysql_row_seek",
    "mysql_field_seek", "mysql_fetch_row", "mysql_fetch_lengths", "mysql_fetch_field", "mysql_escape_string",
    "mysql_real_escape_string", "mysql_debug", "mysql_thread_safe", "mysql_next_result",
};

template <typename F>
void bind(F &target, const char *name)
{
    // A symbol the library lacks comes back from dlsym as null and is stored as such, with no
    // error raised here. F is deduced from the table entry, so the cast is only right while that
    // entry's declared signature matches the C function.
    target = reinterpret_cast<F>(dlsym(g_handle, name));
}
} // namespace

TLibState load(const QString &Path)
{
    // Only these two states are final. After lsNotFound a later call goes on to dlopen again, so
    // another path can still succeed.
    if (g_state == lsReady || g_state == lsNotCompatible)
        return g_state;
    // RTLD_NOW resolves the library's own undefined symbols at once, so a missing dependency fails
    // here and not at a later call.
    g_handle = dlopen(Path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!g_handle) {
        g_state = lsNotFound;
        return g_state;
    }
    // The whole list is checked before the first bind, so a library that is turned down leaves the
    // table entirely null.
    for (const char *name : kRequired) {
        if (!dlsym(g_handle, name)) {
            // Kept loaded: a second attempt in this run gives the same answer.
            g_state = lsNotCompatible;
            return g_state;
        }
    }
    bind(g_api.init, "mysql_init");
    bind(g_api.options, "mysql_options");
    bind(g_api.real_connect, "mysql_real_connect");
    bind(g_api.close, "mysql_close");
    bind(g_api.ping, "mysql_ping");
    bind(g_api.select_db, "mysql_select_db");
    bind(g_api.real_query, "mysql_real_query");
    bind(g_api.store_result, "mysql_store_result");
    bind(g_api.use_result, "mysql_use_result");
    bind(g_api.next_result, "mysql_next_result");
    bind(g_api.free_result, "mysql_free_result");
    bind(g_api.affected_rows, "mysql_affected_rows");
    bind(g_api.insert_id, "mysql_insert_id");
    bind(g_api.errno_, "mysql_errno");
    bind(g_api.error, "mysql_error");
    bind(g_api.num_rows, "mysql_num_rows");
    bind(g_api.num_fields, "mysql_num_fields");
    bind(g_api.fetch_fields, "mysql_fetch_fields");
    bind(g_api.fetch_field_direct, "mysql_fetch_field_direct");
    bind(g_api.fetch_row, "mysql_fetch_row");
    bind(g_api.fetch_lengths, "mysql_fetch_lengths");
    bind(g_api.data_seek, "mysql_data_seek");
    bind(g_api.row_tell, "mysql_row_tell");
    bind(g_api.row_seek, "mysql_row_seek");
    bind(g_api.real_escape_string, "mysql_real_escape_string");
    bind(g_api.field_count, "mysql_field_count");
    bind(g_api.get_socket, "mysql_get_socket");
    bind(g_api.thread_id, "mysql_thread_id");
    // Set only once the table is filled, since lsReady is what tells callers the pointers can be
    // used.
    g_state = lsReady;
    return g_state;
}

TLibState state()
{
    return g_state;
}

const Api &api()
{
    return g_api;
}

} // namespace mysqlclient

namespace mysqlclient {

namespace {
// The Qt codec name of a MySQL character set; empty for UTF-8.
QByteArray codecName(const QString &CharSet)
{
    const QString cs = CharSet.toLower();
    if (cs.isEmpty() || cs.startsWith(QLatin1String("utf8")))
        return QByteArray();
    // MySQL's latin1 is really Windows-1252, which has printable characters such as the euro sign
    // where ISO 8859-1 has control codes.
    if (cs == QLatin1String("latin1"))
        return QByteArrayLiteral("windows-1252");
    // For example cp1251 loses its first two letters and becomes windows-1251.
    if (cs.startsWith(QLatin1String("cp125")))
        return QByteArrayLiteral("windows-") + cs.mid(2).toLatin1();
    return cs.toLatin1();
}
} // namespace

QByteArray encode(const QString &CharSet, const QString &S)
{
    const QByteArray name = codecName(CharSet);
    if (!name.isEmpty()) {
        QStringEncoder enc(name.constData());
        if (enc.isValid())
            return enc(S);
    }
    return S.toUtf8();
}

bool isUtf8(const QString &CharSet)
{
    // Tests the same two conditions on which decode falls back to UTF-8, so both must change
    // together.
    const QByteArray name = codecName(CharSet);
    return name.isEmpty() || !QStringDecoder(name.constData()).isValid();
}

QStringDecoder decoder(const QString &CharSet)
{
    const QByteArray name = codecName(CharSet);
    if (name.isEmpty())
        return QStringDecoder();
    // Stateless keeps an incomplete sequence at the end of one cell from being carried into the
    // next, as TRecordSetMySql uses a single decoder for a whole result.
    return QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
}

QString decode(const QString &CharSet, const char *P, qsizetype Len)
{
    const QByteArray name = codecName(CharSet);
    if (!name.isEmpty()) {
        QStringDecoder dec(name.constData());
        if (dec.isValid())
            return dec(QByteArrayView(P, Len));
    }
    return QString::fromUtf8(P, Len);
}

} // namespace mysqlclient
