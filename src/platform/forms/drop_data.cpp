// From the toolkit's drop data to the handler's data object.
#include "platform/forms/drop_data.h"

#include <QDir>
#include <QUrl>

#include "platform/automation/text.h"

namespace plexidune::forms {
namespace {

// A local file's path from its address, byte for byte. A file manager writes the name's
// bytes percent-encoded, and they need not be UTF-8 (a GBK name from an archive made on
// Chinese Windows): Qt would turn such bytes into U+FFFD and name a file that does not
// exist, so they are decoded here and travel as lone surrogates, as every file name does.
std::u16string localPath(const QUrl& url) {
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  std::u16string path = automation::pathUtf16(raw);
  if (path == automation::utf16(raw))  // plain UTF-8: Qt's own reading, separators and all
    return QDir::toNativeSeparators(url.toLocalFile()).toStdU16String();
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0)
    path = u"//" + host.toStdU16String() + path;
  return path;
}

}  // namespace

DataObject DataObjectFrom(const QMimeData& data) {
  std::vector<std::u16string> files;
  if (data.hasUrls()) {
    for (const QUrl& url : data.urls()) {
      if (!url.isLocalFile()) continue;
      std::u16string path = localPath(url);
      if (!path.empty()) files.push_back(std::move(path));
    }
  }
  // Qt counts addresses as text too; the text format is only text that came as text.
  return DataObject(std::move(files), data.hasFormat(QStringLiteral("text/plain")));
}

}  // namespace plexidune::forms
