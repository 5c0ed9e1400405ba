#include "tools/frmviewpicture.h"

#include <QImageReader>

namespace {
// The decoder's limit is one for the whole program; the viewer raises it only while it reads.
class RaisedAllocationLimit
{
public:
    RaisedAllocationLimit() : m_previous(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(ViewerAllocationLimitMb);
    }
    ~RaisedAllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    RaisedAllocationLimit(const RaisedAllocationLimit &) = delete;
    RaisedAllocationLimit &operator=(const RaisedAllocationLimit &) = delete;

private:
    int m_previous;
};
} // namespace

ViewerPicture LoadViewerPicture(const QString &file, const std::function<QSize(QSize)> &shownAt)
{
    QImageReader reader(file);
    const QSize natural = reader.size();
    // A picture too large to be decoded whole is not decoded smaller either: its size alone, as
    // a decompression bomb's, has it refused.
    const bool withinLimit = natural.isValid() && qint64(natural.width()) * natural.height() * 4 <=
                                                      qint64(ViewerAllocationLimitMb) * 1024 * 1024;
    if (shownAt && withinLimit) {
        const QSize shown = shownAt(natural);
        if (shown.isValid() && shown != natural && natural.boundedTo(shown) == shown)
            reader.setScaledSize(shown);
    }
    const RaisedAllocationLimit limit;
    ViewerPicture picture{reader.read(), natural};
    if (picture.image.isNull())
        picture.natural = QSize(0, 0);
    return picture;
}
