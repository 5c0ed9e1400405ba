/*
 * Sets up the process once for every fuzz target and splits inputs. The first call to
 * FuzzEnvironment creates a temporary home that lasts for the whole process, points the XDG
 * variables into it, and creates the Qt application, the silent message service and the scratch
 * directory. Later calls only return the scratch path. FuzzInput hands out switch bytes from the
 * front, then treats whatever is left as texts.
 */
#include "fuzzenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/messages.h"

namespace {
class SilentMessages : public MessageService
{
public:
    MsgAnswer show(const MessageRequest &request) override
    {
        // A plain notice gets Ok, and every Yes/No or Yes/No/Cancel question gets No, so no prompt
        // waits for a user.
        switch (request.buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            break;
        }
        return MsgAnswer::No;
    }
};
} // namespace

QString FuzzEnvironment()
{
    static QTemporaryDir home(
        (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/vantrel-fuzz-XXXXXX"));
    static const bool ready = [] {
        // These are set before the application object exists, so configuration and data paths
        // resolved later land inside the temporary home.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
        // These are static because QCoreApplication keeps references to argc and argv for its
        // lifetime.
        static int argc = 1;
        static char name[] = "vantrel-fuzz";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        static SilentMessages messages;
        SetMessageService(&messages);
        return QDir().mkpath(home.path() + QStringLiteral("/scratch"));
    }();
    Q_UNUSED(ready);
    return home.path() + QStringLiteral("/scratch");
}

quint8 FuzzInput::byte()
{
    // Past the end this returns 0 and does not advance.
    return m_pos < m_bytes.size() ? quint8(m_bytes.at(m_pos++)) : 0;
}

QStringList FuzzInput::texts()
{
    // Only bytes not yet taken by byte() are split, and an empty rest gives a list of one empty
    // text.
    return QString::fromUtf8(m_bytes.mid(m_pos)).split(QChar(1));
}
