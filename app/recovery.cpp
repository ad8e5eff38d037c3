#include "app/recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

#include "app/fontdocument.h"
#include "core/files.h"
#include "core/fontfile.h"

namespace recovery {

namespace {

std::string toPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString withExtension(const QString& id, const char* extension) {
  return QDir(folder()).filePath(id + QLatin1String(extension));
}

// Only the owner reads the copies: they hold the user's unfinished work.
void makeFolder() {
  const QString path = folder();
  if (QFileInfo(path).isDir() || !QDir().mkpath(path)) return;
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Tells nothing: a refusal only means there is nothing to write.
struct QuietUi : lk::Ui {
  void message(const std::string&) override {}
};

std::unique_ptr<QLockFile> lockFor(const QString& id) {
  auto lock = std::make_unique<QLockFile>(withExtension(id, ".lock"));
  // Stale only when its process is gone, however long a run lasts.
  lock->setStaleLockTime(0);
  return lock;
}

// ID.info: the file the edits belong to on its first line, the time the copy
// was made (ISO 8601, UTC) on the second.
QByteArray infoText(const std::string& source, const QDateTime& made) {
  return QByteArray::fromStdString(source) + '\n' + made.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n';
}

}  // namespace

QString folder() {
  // XDG base directories: a relative path is to be ignored.
  const QString state = qEnvironmentVariable("XDG_STATE_HOME");
  const QString base =
      !state.isEmpty() && QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/letterkiln");
}

void remove(Orphan& orphan) {
  const QString base = orphan.font.chopped(4);
  QFile::remove(orphan.font);
  QFile::remove(base + QStringLiteral(".info"));
  if (orphan.lock) orphan.lock->unlock();
}

}  // namespace recovery

Recovery::Recovery(FontDocument& document, QObject* parent)
    : QObject(parent),
      document_(document),
      id_(QStringLiteral("%1-%2")
              .arg(QCoreApplication::applicationPid())
              .arg(QUuid::createUuid().toString(QUuid::Id128).left(12))),
      lock_(file(".lock")) {
  lock_.setStaleLockTime(0);
  timer_.setSingleShot(true);
  timer_.setInterval(kDelayMs);
  connect(&timer_, &QTimer::timeout, this, &Recovery::write);
  connect(&document_, &FontDocument::unsavedChanged, this, &Recovery::changed);
}

Recovery::~Recovery() { discard(); }

QString Recovery::file(const char* extension) const { return recovery::withExtension(id_, extension); }

QString Recovery::copyFile() const { return file(".fon"); }

void Recovery::changed() {
  if (!document_.hasUnsavedEdits()) return discard();
  if (!timer_.isActive()) timer_.start();
}

void Recovery::write() {
  if (!document_.hasUnsavedEdits()) return discard();
  recovery::QuietUi quiet;
  if (!lk::saveAllowed(document_.state(), quiet)) return;
  const std::string font = recovery::toPath(copyFile());
  // Never over the user's own file, should it be opened from here.
  if (lk::sameFile(font, document_.fileName())) return;
  finishWriting();
  if (!lock_.isLocked()) {
    recovery::makeFolder();
    if (!lock_.tryLock()) return;
  }
  auto state = std::make_shared<lk::ConversionState>(document_.state());
  const std::string info = recovery::toPath(file(".info"));
  const QByteArray infoText = recovery::infoText(document_.fileName(), QDateTime::currentDateTimeUtc());
  writing_ = std::async(std::launch::async, [state, font, info, infoText] {
    try {
      recovery::QuietUi quiet;
      const auto bytes = lk::encodeFont(*state, quiet);
      // The font last: it is what marks a copy, so a kill in between never
      // leaves one without its info.
      lk::writeWholeFile(info, std::span(reinterpret_cast<const std::uint8_t*>(infoText.constData()),
                                         std::size_t(infoText.size())));
      lk::writeWholeFile(font, bytes);
    } catch (const std::exception&) {
      // A copy that cannot be written (a full disk, a read-only folder) must
      // not stop the edits: the next change tries again.
    }
  });
}

void Recovery::finishWriting() {
  if (writing_.valid()) writing_.get();
}

void Recovery::discard() {
  timer_.stop();
  finishWriting();
  if (!lock_.isLocked()) return;
  QFile::remove(copyFile());
  QFile::remove(file(".info"));
  lock_.unlock();
}

std::vector<recovery::Orphan> Recovery::takeOrphans() {
  std::vector<recovery::Orphan> orphans;
  const QDir folder(recovery::folder());
  for (const QFileInfo& font : folder.entryInfoList({QStringLiteral("*.fon")}, QDir::Files)) {
    const QString id = font.completeBaseName();
    if (id == id_) continue;
    recovery::Orphan orphan{font.absoluteFilePath(), QString(), font.lastModified(), recovery::lockFor(id)};
    if (!orphan.lock->tryLock()) continue;  // a running program's, or one just taken
    // Its program may have closed normally between the listing and the lock.
    if (!QFileInfo::exists(orphan.font)) {
      orphan.lock->unlock();
      continue;
    }
    QFile info(folder.filePath(id + QStringLiteral(".info")));
    if (info.open(QIODevice::ReadOnly)) {
      const QList<QByteArray> lines = info.readAll().split('\n');
      if (!lines.isEmpty()) orphan.source = QFile::decodeName(lines[0]);
      if (lines.size() > 1) {
        const QDateTime made = QDateTime::fromString(QString::fromUtf8(lines[1]), Qt::ISODateWithMs);
        if (made.isValid()) orphan.made = made;
      }
    }
    orphans.push_back(std::move(orphan));
  }
  std::sort(orphans.begin(), orphans.end(), [](const auto& a, const auto& b) { return a.made > b.made; });
  return orphans;
}

bool Recovery::restore(recovery::Orphan& orphan) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = lk::readWholeFile(recovery::toPath(orphan.font));
    document_.restore(bytes, recovery::toPath(orphan.source));
  } catch (const std::exception&) {
    return false;
  }
  // This run's copy first, then the old one goes: never a moment without.
  timer_.stop();
  write();
  finishWriting();
  recovery::remove(orphan);
  return true;
}
