/*
 * Loads the fonts compiled in as Qt resources into Qt's font database, once per process, and names
 * substitutes for absent system families. register_all does the work without locking; the shared
 * Registration settles who runs it, either a detached worker asked for early or the first caller
 * that needs the result. finish publishes the outcome under the mutex and wakes the waiters. From
 * then on the result is only read, so references to it stay valid without a lock.
 */
#include "ui/render/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/threads.h"

// Resource initialisers live at global scope.
static void init_font_resources() { Q_INIT_RESOURCE(ui_fonts); }

namespace ui::fonts {

// register_all walks this list in order and adds one entry per row, so families[i] belongs to row
// i.
const std::vector<EmbeddedFont>& embedded_fonts() {
  static const std::vector<EmbeddedFont> list = {
      {"Jost-Regular.ttf", kJost, 400},
      {"Jost-Medium.ttf", kJost, 500},
      {"Jost-SemiBold.ttf", kJost, 600},
      {"RussoOne-Regular.ttf", kRussoOne, 400},
      {"PlayfairDisplay-Bold.ttf", kPlayfairDisplay, 700},
      {"DMSans-Bold.ttf", kDmSans9pt, 700},
      {"Rajdhani-Bold.ttf", kRajdhani, 700},
      {"SairaStencilOne-Regular.ttf", kSairaStencilOne, 400},
      {"RacingSansOne-Regular.ttf", kRacingSansOne, 400},
      {"Rajdhani-Medium.ttf", kRajdhaniMedium, 500},
      {"PlayfairDisplay-Regular.ttf", kPlayfairDisplay, 400},
      {"DMSans-Medium.ttf", kDmSans9pt, 500},
  };
  return list;
}

namespace {

void install_stand_ins() {
  const QStringList have = QFontDatabase::families();
  auto stand_in = [&](std::string_view family, const QStringList& choices) {
    const QString name = QString::fromUtf8(family.data(), qsizetype(family.size()));
    // A family already installed is left alone, whatever the case of its name; otherwise Qt tries
    // the choices in the order given.
    if (have.contains(name, Qt::CaseInsensitive)) return;
    QFont::insertSubstitutions(name, choices);
  };
  stand_in(kVerdana, {"DejaVu Sans", "Noto Sans", "Liberation Sans"});
  stand_in(kCourierNew, {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"});
  stand_in(kConsolas, {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"});
}

// A file that fails does not stop the rest; after several failures, error names the last one.
Registered register_all() {
  init_font_resources();
  Registered out;
  for (const auto& font : embedded_fonts()) {
    const QString path = QStringLiteral(":/fonts/") + QString::fromUtf8(font.file.data(), qsizetype(font.file.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      out.error = "The embedded font " + std::string(font.file) + " is missing.";
      // The empty name keeps families in step with embedded_fonts(); without it the later indices
      // would shift by one.
      out.families.emplace_back();
      continue;
    }
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
      out.error = "The embedded font " + std::string(font.file) + " could not be read.";
      out.families.emplace_back();
      continue;
    }
    out.families.push_back(families.front().toStdString());
  }
  install_stand_ins();
  return out;
}

// One registration for the whole process, wherever it runs. Never freed: a
// worker may still hold it while the process ends.
struct Registration {
  std::mutex mutex;
  std::condition_variable finished;
  bool started = false;
  std::atomic<bool> done = false;
  Registered result;
};

Registration& registration() {
  static Registration* r = new Registration;
  return *r;
}

void finish(Registration& r, Registered result) {
  {
    std::lock_guard lock(r.mutex);
    r.result = std::move(result);
    // Stored after the result and with release order, so a thread that sees done through an
    // acquire load also sees the complete result.
    r.done.store(true, std::memory_order_release);
  }
  r.finished.notify_all();
}

}  // namespace

void start_registering_embedded_fonts() {
  Registration& r = registration();
  {
    std::lock_guard lock(r.mutex);
    if (r.started) return;
    r.started = true;
  }
  // Refused a thread, the first use registers them itself.
  if (platform::start_detached_thread([&r] { finish(r, register_all()); })) {
    std::lock_guard lock(r.mutex);
    r.started = false;
  }
}

const Registered& register_embedded_fonts() {
  Registration& r = registration();
  if (r.done.load(std::memory_order_acquire)) return r.result;
  std::unique_lock lock(r.mutex);
  if (!r.started) {
    r.started = true;
    // Unlocked first because finish takes the same mutex; callers arriving meanwhile see started
    // and wait.
    lock.unlock();
    finish(r, register_all());
    return r.result;
  }
  r.finished.wait(lock, [&r] { return r.done.load(std::memory_order_acquire); });
  return r.result;
}

}  // namespace ui::fonts
