/*
 * Drives the library window end to end through the shell's secondary windows. The fixture fills a
 * save folder with real recordings made by ffmpeg and with side files, ages them so they list in a
 * known order, and opens the window with a subtitle job the test controls and a summarizer over a
 * fake language model. Tests click rows and inspector controls by object name, then check both the
 * window's state object (rows, trim, subtitles, summary and feedback) and the rendered QML items.
 * Subtitle jobs never end by themselves: each start is recorded, and the test reports progress or
 * completes it through the stored callbacks. TearDown drops the windows before the fixture's
 * members go, so the summarizer outlives the window that points at it.
 */
#include "AccessibilityAudit.h"
#include "ShellFixture.h"

#include "FakeModelServer.h"
#include "ai/AILectureSummarizer.h"
#include "fakes/FakeLanguageModel.h"
#include "platform/llm/http/LocalServerLanguageModel.h"
#include "ui/library/LibraryWindowState.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A subtitle job that ends when the test says so.
struct ControlledSubtitleJob {
  // Everything handed to one job start, kept so the test can later report progress or completion
  // for it.
  struct Call {
    QString mediaPath;
    QString locale;
    AISubtitleGenerator::ProgressHandler onProgress;
    std::function<void(AISubtitleGenerator::Result)> completion;
  };
  // In start order: index 0 is the first run-button click of a test.
  std::vector<Call> calls;

  // The returned job captures this, so the ControlledSubtitleJob must outlive every window given
  // the job. Nothing here watches the returned stop_source, so a stop request does not end a
  // recorded call; only the test calling its completion does.
  LibraryJobs::SubtitleJob job() {
    return [this](const QString& mediaPath, const QString& locale, AISubtitleGenerator::ProgressHandler onProgress,
                  std::function<void(AISubtitleGenerator::Result)> completion) {
      // The callbacks are moved into the record, which leaves the parameters empty.
      calls.push_back({mediaPath, locale, std::move(onProgress), std::move(completion)});
      return std::stop_source();
    };
  }
};

// A recording of `seconds` made by the ffmpeg tool: video with sound, or
// sound alone for an .m4a.
void makeRecording(const QString& path, int seconds) {
  const QString length = QString::number(seconds);
  // "-v error" limits ffmpeg's output to errors, so a failure prints a short message; "-y"
  // overwrites a file left by an earlier run.
  QStringList arguments{u"-v"_s, u"error"_s, u"-y"_s};
  // Any path but .m4a gets a 160x120 test-pattern video input at 10 frames a second ahead of the
  // sound.
  if (!path.endsWith(u".m4a"_s))
    arguments << u"-f"_s << u"lavfi"_s << u"-i"_s << u"testsrc=size=160x120:rate=10:duration="_s + length;
  // Every recording gets a 440 Hz tone of the same length, so audio-only files have a sound track
  // too.
  arguments << u"-f"_s << u"lavfi"_s << u"-i"_s << u"sine=frequency=440:duration="_s + length;
  // A widely decodable pixel format is only asked for when there is video.
  if (!path.endsWith(u".m4a"_s)) arguments << u"-pix_fmt"_s << u"yuv420p"_s;
  arguments << path;
  QProcess ffmpeg;
  ffmpeg.start(u"ffmpeg"_s, arguments);
  // A timeout after 60 s, a crash and a nonzero exit code all count as failure, and ffmpeg's error
  // output is printed with the assertion.
  const bool made = ffmpeg.waitForFinished(60'000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
                    ffmpeg.exitCode() == 0;
  // ASSERT_TRUE returns only from this helper, which is why its callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(made) << ffmpeg.readAllStandardError().toStdString();
}

// Writes the text as UTF-8; the .png and .gif fixtures are therefore a few bytes of text, not real
// images.
void writeText(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

// Files are listed newest first: each gets its own age.
void age(const QString& path, int minutesAgo) {
  // setFileTime needs an open file; the modification time is moved 60 × minutesAgo seconds back,
  // e.g. 3 gives 180 s ago.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                               QFileDevice::FileModificationTime));
}

// Compared by exact rgba with the rendered feedback text, so any rounding of these values changes
// the expectation.
const QColor warningOrange = QColor::fromRgbF(1.0, 0.62, 0.04);
const QColor successGreen = QColor::fromRgbF(0.2, 0.84, 0.4);

// The library window opened through the shell with a save folder of real
// recordings: lecture.mp4 (4 s, newest, with a transcript), talk.m4a (3 s,
// with subtitles, a transcript and a summary written under the Korean name),
// shot.png and loop.gif (oldest), and a note that is not media.
class LibraryWindowTest : public ShellFixture {
 protected:
  // Files, then ages, then preferences, then the window: the first scan sees all four media files
  // with their final times and shows lecture.mp4, aged one minute, as the newest. The .txt, .srt
  // and .md files are side files or not media and never become rows.
  void SetUp() override {
    ShellFixture::SetUp();
    folder = root() + u"/Saved"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_NO_FATAL_FAILURE(makeRecording(path(u"lecture.mp4"_s), 4));
    ASSERT_NO_FATAL_FAILURE(makeRecording(path(u"talk.m4a"_s), 3));
    writeText(path(u"lecture.txt"_s), u"lecture transcript"_s);
    writeText(path(u"talk.srt"_s), u"1\n00:00:00,000 --> 00:00:02,000\nhello there\n"_s);
    writeText(path(u"talk.txt"_s), u"talk transcript"_s);
    writeText(path(u"talk_요약.md"_s), u"# talk summary"_s);
    writeText(path(u"shot.png"_s), u"png"_s);
    writeText(path(u"loop.gif"_s), u"gif"_s);
    writeText(path(u"notes.md"_s), u"not media"_s);
    age(path(u"lecture.mp4"_s), 1);
    age(path(u"talk.m4a"_s), 2);
    age(path(u"shot.png"_s), 3);
    age(path(u"loop.gif"_s), 4);
    model->preferences().setSaveDirectoryPath(folder);
    model->preferences().setLanguage(AppLanguage::en);

    ASSERT_NO_FATAL_FAILURE(openLibrary(summarizer));
  }
  // The window opened anew with its summaries written by `ai`.
  void openLibrary(AILectureSummarizer& ai) {
    // Dropping the old windows first means only one library window exists and the state pointer
    // read below belongs to the new one.
    windows.reset();
    // The locales are what this build's recogniser offers.
    LibraryJobs jobs(subtitleJob.job(), {u"en-US"_s}, &ai);
    windows = std::make_unique<SecondaryWindows>(*model, [] {}, WorkspacePanelHooks{}, jobs);
    windows->openLibraryWindow();
    window = windows->window(SecondaryWindowKind::library);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The state object is read from the QML root's "library" property; it belongs to the window
    // and is invalid once the windows are reset.
    library = window->rootObject()->property("library").value<LibraryWindowState*>();
    ASSERT_NE(library, nullptr);
    // Setup fails unless the scan settles on exactly the four media files.
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return library->rows().size() == 4; }));
    // Tests start only once the newest entry is shown with its probed length, so the trim card has
    // a range.
    ASSERT_TRUE(waitForLength(u"lecture.mp4"_s));
  }
  void TearDown() override {
    windows.reset();
    ShellFixture::TearDown();
  }

  QString path(const QString& name) const { return folder + u'/' + name; }
  QString shownName() const { return library->shownFilename(); }
  // The trim card has the length of the shown entry, `name`.
  bool waitForLength(const QString& name) {
    // Checking the name as well keeps the previous entry's range from passing for the new one.
    return ModelHarness::spinUntil([&] { return shownName() == name && library->trim()->hasRange(); });
  }
  // One value per row in list order; booleans come out as "true" or "false", which the listing
  // test compares.
  QStringList rowField(const char* field) const {
    QStringList values;
    for (const QVariant& row : library->rows()) values << row.toMap().value(QString::fromLatin1(field)).toString();
    return values;
  }
  bool shown(const char* objectName) const { return ShellFixture::shown(window, objectName); }
  QString text(const char* objectName) const { return ShellFixture::text(window, objectName); }
  QQuickItem* item(const char* objectName) const { return ShellFixture::item(window, objectName); }
  QQuickItem* itemIn(const char* parentName, const char* objectName) const {
    QQuickItem* parent = item(parentName);
    return parent ? findItem(parent, QString::fromLatin1(objectName)) : nullptr;
  }
  // Matches on "/" plus the name so that, for example, "talk.m4a" cannot match a file ending in
  // "xtalk.m4a"; returns nullptr when no delegate for the file exists.
  QQuickItem* row(const QString& filename) const {
    QList<QQuickItem*> rows;
    collectRows(window->rootObject(), rows);
    for (QQuickItem* found : rows)
      if (found->property("entryId").toString().endsWith(u'/' + filename)) return found;
    return nullptr;
  }
  // Depth first over every descendant, so rows inside nested containers are found too.
  static void collectRows(QQuickItem* parent, QList<QQuickItem*>& rows) {
    for (QQuickItem* child : parent->childItems()) {
      if (child->objectName() == u"mediaRow"_s) rows << child;
      collectRows(child, rows);
    }
  }
  // Clicks the row's centre in scene coordinates, which only lands on it while the row is on
  // screen.
  void clickRow(const QString& filename) {
    QQuickItem* target = row(filename);
    ASSERT_NE(target, nullptr) << filename.toStdString();
    const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  }
  // Scrolls the inspector until the item is in view.
  void scrollIntoView(const char* objectName) {
    QQuickItem* target = item(objectName);
    ASSERT_NE(target, nullptr) << objectName;
    ASSERT_TRUE(target->isVisible()) << objectName;
    // The inspector's contentItem is its flickable, and the flickable's contentItem is the content
    // the target's position is measured in.
    auto* flickable = item("inspector")->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(flickable, nullptr);
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    // Puts the target's top 40 px below the visible top, clamped at zero: a target at y = 500 in
    // the content gives contentY 460.
    flickable->setProperty("contentY", std::max(0.0, target->mapToItem(content, QPointF()).y() - 40));
    ModelHarness::spin();
    const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
    // Fails unless the target's centre ends up inside the window, where a synthetic click can
    // reach it.
    ASSERT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(centre)) << objectName;
  }
  // A click on an item of the inspector, scrolled into view first.
  void clickInInspector(const char* objectName) {
    // A fatal failure while scrolling returns here before the target is clicked.
    ASSERT_NO_FATAL_FAILURE(scrollIntoView(objectName));
    QQuickItem* target = item(objectName);
    const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  }
  // The rendered colours of the progress bar in `block`: the middle of its
  // filled part and the far end of its track.
  struct BarColours {
    QColor fill, track;
  };
  BarColours barColours(const char* block) {
    BarColours colours;
    // ASSERT macros need a void function, so the check runs in an immediately called lambda; a
    // failure is recorded and barColours carries on.
    [&] { ASSERT_NO_FATAL_FAILURE(scrollIntoView(block)); }();
    QQuickItem* bar = itemIn(block, "bar");
    if (!bar) {
      ADD_FAILURE() << "no progress bar in " << block;
      return colours;
    }
    // visualPosition is the filled fraction from 0 to 1; with a 200 px bar at 0.5, the fill is
    // sampled at x = 50 and the track 4 px from the far end, past the fill unless the bar is
    // nearly full.
    const double done = bar->property("visualPosition").toDouble();
    const double middle = bar->height() / 2;
    // The window is grabbed as pixels, so this checks what is drawn rather than the bar's
    // properties.
    const QImage image = window->grabWindow();
    colours.fill = image.pixelColor(bar->mapToScene({bar->width() * done / 2, middle}).toPoint());
    colours.track = image.pixelColor(bar->mapToScene({bar->width() - 4, middle}).toPoint());
    return colours;
  }
  QColor feedbackColour() const {
    QQuickItem* line = itemIn("feedbackLine", "text");
    // An invalid QColor when the feedback line has no text item, which then fails any colour
    // comparison.
    return line ? line->property("color").value<QColor>() : QColor();
  }

  QString folder;
  FakeLanguageModel languageModel;
  // Built from languageModel, so languageModel must stay declared above it.
  AILectureSummarizer summarizer{languageModel};
  ControlledSubtitleJob subtitleJob;
  // Non-owning pointers, replaced by every openLibrary.
  SecondaryWindow* window = nullptr;
  LibraryWindowState* library = nullptr;
};

// The listing test covers count, order, categories, sizes, dates, subtitle badges, the first
// selection and a language switch.
TEST_F(LibraryWindowTest, ListsTheMediaNewestFirstWithCategoriesSizesDatesAndSubtitleBadges) {
  EXPECT_EQ(text("listTitle"), u"Saved Files (4)"_s);
  EXPECT_EQ(rowField("filename"), QStringList({u"lecture.mp4"_s, u"talk.m4a"_s, u"shot.png"_s, u"loop.gif"_s}));
  EXPECT_EQ(rowField("category"), QStringList({u"video"_s, u"audio"_s, u"image"_s, u"gif"_s}));
  // Recording sizes vary with the encoder, so only the two three-byte files are checked: each
  // shows as "1 KB".
  EXPECT_EQ(rowField("sizeText").mid(2), QStringList({u"1 KB"_s, u"1 KB"_s}));
  // Dates use the file's modification time in the yyyy-MM-dd HH:mm form.
  EXPECT_EQ(rowField("dateText").first(),
            QFileInfo(path(u"lecture.mp4"_s)).lastModified().toString(u"yyyy-MM-dd HH:mm"_s));
  EXPECT_EQ(rowField("hasSrt"), QStringList({u"false"_s, u"true"_s, u"false"_s, u"false"_s}));
  // The badge is drawn on the row of the file with subtitles only.
  EXPECT_TRUE(findItem(row(u"talk.m4a"_s), u"srtBadge"_s)->isVisible());
  EXPECT_FALSE(findItem(row(u"lecture.mp4"_s), u"srtBadge"_s)->isVisible());
  // The newest is chosen when the window comes on screen, and highlighted.
  EXPECT_TRUE(row(u"lecture.mp4"_s)->property("shown").toBool());
  EXPECT_FALSE(row(u"talk.m4a"_s)->property("shown").toBool());
  EXPECT_EQ(text("filename"), u"lecture.mp4"_s);
  EXPECT_TRUE(shown("durationInfo"));
  EXPECT_EQ(library->trim()->durationText(), u"00:04"_s);

  // Switching the language rewrites the texts in place and keeps the shown entry.
  model->preferences().setLanguage(AppLanguage::ko);
  ModelHarness::spin();
  EXPECT_EQ(text("listTitle"), u"저장된 파일 (4개)"_s);
  EXPECT_EQ(library->title(), u"내장 녹화 보관함 · 무손실 컷편집 · AI 자막 스튜디오"_s);
  EXPECT_EQ(shownName(), u"lecture.mp4"_s);
}

// Video offers a GIF, audio offers subtitles without a GIF, and a picture shows only the file
// card.
TEST_F(LibraryWindowTest, APictureShowsOnlyTheFileCardAndOnlyVideosOfferAGif) {
  EXPECT_TRUE(shown("gifButton"));
  EXPECT_TRUE(shown("trimCard"));
  clickRow(u"talk.m4a"_s);
  ASSERT_TRUE(waitForLength(u"talk.m4a"_s));
  EXPECT_FALSE(shown("gifButton"));
  EXPECT_TRUE(shown("subtitleCard"));
  clickRow(u"shot.png"_s);
  // A picture has no length to wait for, so one spin is enough before checking.
  ModelHarness::spin();
  EXPECT_EQ(shownName(), u"shot.png"_s);
  EXPECT_TRUE(shown("fileCard"));
  EXPECT_FALSE(shown("trimCard"));
  EXPECT_FALSE(shown("subtitleCard"));
  EXPECT_FALSE(shown("summaryCard"));
  EXPECT_FALSE(shown("gifButton"));
  EXPECT_FALSE(shown("durationInfo"));
}

TEST_F(LibraryWindowTest, AnEmptyFolderShowsItsTextsAndNoCard) {
  // Removes every file, side files included, then reopens so the window scans the folder again.
  for (const QString& name : QDir(folder).entryList(QDir::Files)) QFile::remove(path(name));
  window->hide();
  windows->openLibraryWindow();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return library->rows().isEmpty(); }));
  EXPECT_EQ(text("listTitle"), u"Saved Files (0)"_s);
  EXPECT_TRUE(shown("emptyList"));
  EXPECT_TRUE(shown("inspectorHint"));
  EXPECT_FALSE(shown("fileCard"));
  EXPECT_EQ(findItem(item("emptyList"), u"text"_s)->property("text").toString(),
            u"No saved recordings or screenshots yet."_s);
}

// Leaves talk.m4a shown with a moved trim start and both texts loaded, then removes it so the
// refresh must fall back to fresh.mp4, which is newer than every aged file.
TEST_F(LibraryWindowTest, AVanishedEntryGivesWayToTheFirstLoadedAsAWhole) {
  clickRow(u"talk.m4a"_s);
  ASSERT_TRUE(waitForLength(u"talk.m4a"_s));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return library->summary()->previewText() == u"# talk summary"_s; }));
  ASSERT_EQ(library->subtitles()->previewText(), u"talk transcript"_s);
  library->trim()->setStart(1.0);
  // Moving the start leaves the reported duration at the whole file's 3 s.
  ASSERT_NEAR(library->trim()->duration(), 3.0, 0.05);

  QFile::remove(path(u"talk.m4a"_s));
  // A file newer than the rest: the fallback is the list's first.
  ASSERT_NO_FATAL_FAILURE(makeRecording(path(u"fresh.mp4"_s), 2));
  // What the inspector holds at the moment the fallback is shown.
  struct Shown {
    bool canSave;
    double duration;
    QString transcript;
    QString summary;
  };
  std::optional<Shown> atFallback;
  // The !atFallback check keeps only the first change that shows fresh.mp4, which is the moment
  // the stale state would still be visible.
  QObject::connect(library, &LibraryWindowState::shownChanged, library, [&] {
    if (!atFallback && shownName() == u"fresh.mp4"_s)
      atFallback = Shown{library->trim()->canSave(), library->trim()->duration(),
                         library->subtitles()->previewText(), library->summary()->previewText()};
  });
  library->refresh();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return atFallback.has_value(); }));
  // Nothing of the vanished file is kept: no range to save until the new
  // file's own length is in, and none of its texts.
  EXPECT_FALSE(atFallback->canSave);
  EXPECT_EQ(atFallback->duration, 0.0);
  EXPECT_EQ(atFallback->transcript, QString());
  EXPECT_EQ(atFallback->summary, QString());
  ASSERT_TRUE(waitForLength(u"fresh.mp4"_s));
  EXPECT_NEAR(library->trim()->duration(), 2.0, 0.05);
  // Once its length is in, the new entry's range is the whole file, from 0 to its duration.
  EXPECT_DOUBLE_EQ(library->trim()->start(), 0.0);
  EXPECT_DOUBLE_EQ(library->trim()->end(), library->trim()->duration());
  EXPECT_TRUE(row(u"fresh.mp4"_s)->property("shown").toBool());
  // fresh.mp4 has no transcript, so the subtitle preview is hidden.
  EXPECT_FALSE(shown("subtitlePreview"));
}

// The recogniser offers only en-US, so a Korean interface still starts the picker on English; a
// language the user picks is used as it stands, even one not offered.
TEST_F(LibraryWindowTest, AKoreanInterfaceStartsTheSubtitlesInALanguageThatCanBeRecognisedHere) {
  model->preferences().setLanguage(AppLanguage::ko);
  ASSERT_NO_FATAL_FAILURE(openLibrary(summarizer));
  auto* picker = item("languagePicker");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->property("currentText").toString(), displayTitle(TranscriptLanguageOption::english));
  clickInInspector("subtitleRunButton");
  ASSERT_EQ(subtitleJob.calls.size(), 1u);
  EXPECT_EQ(subtitleJob.calls[0].locale, u"en-US"_s);
  // Completing the first run re-enables the run button before the second click.
  subtitleJob.calls[0].completion(AISubtitleGenerator::Output{path(u"lecture.srt"_s), path(u"lecture.txt"_s),
                                                              u"new lecture transcript"_s, 7});
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !library->subtitles()->isRunning(); }));

  // Korean chosen by the user stays chosen.
  library->subtitles()->setLanguageIndex(0);
  ModelHarness::spin();
  EXPECT_EQ(picker->property("currentText").toString(), displayTitle(TranscriptLanguageOption::korean));
  clickInInspector("subtitleRunButton");
  ASSERT_EQ(subtitleJob.calls.size(), 2u);
  EXPECT_EQ(subtitleJob.calls[1].locale, u"ko-KR"_s);
}

// A subtitle job started for lecture.mp4 that finishes while talk.m4a is shown reports in the
// feedback line but leaves talk's preview alone.
TEST_F(LibraryWindowTest, ALateSubtitleJobLeavesTheShownEntrysCardAlone) {
  clickInInspector("subtitleRunButton");
  ASSERT_EQ(subtitleJob.calls.size(), 1u);
  EXPECT_EQ(subtitleJob.calls[0].mediaPath, path(u"lecture.mp4"_s));
  EXPECT_EQ(subtitleJob.calls[0].locale, u"en-US"_s);
  EXPECT_EQ(library->subtitles()->runText(), u"Analyzing…"_s);
  EXPECT_FALSE(item("subtitleRunButton")->isEnabled());

  clickRow(u"talk.m4a"_s);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return library->subtitles()->previewText() == u"talk transcript"_s; }));
  // The job still runs, and its progress shows on whichever entry is chosen.
  EXPECT_TRUE(shown("subtitleProgress"));
  // The summary cannot start while a subtitle job is running, whichever entry is shown.
  EXPECT_FALSE(library->summary()->canRun());

  // An Output completion stands for a successful run; the 7 is the cue count quoted in the
  // feedback text.
  subtitleJob.calls[0].completion(AISubtitleGenerator::Output{path(u"lecture.srt"_s), path(u"lecture.txt"_s),
                                                              u"new lecture transcript"_s, 7});
  ModelHarness::spin();
  EXPECT_EQ(library->subtitles()->previewText(), u"talk transcript"_s);
  EXPECT_EQ(library->feedback()->text(),
            u"🎉 Saved 7 subtitle cues (.srt) & transcript (.txt) next to the recording!"_s);
  EXPECT_FALSE(library->feedback()->isWarning());

  QQuickItem* copy = itemIn("subtitlePreview", "copyButton");
  ASSERT_NE(copy, nullptr);
  // item() returns the first match by object name, so the copy button of this preview gets a name
  // of its own before the lookup by name in clickInInspector.
  copy->setObjectName(u"subtitleCopyButton"_s);
  clickInInspector("subtitleCopyButton");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"talk transcript"_s);
  EXPECT_EQ(library->feedback()->text(), u"Full transcript copied to clipboard!"_s);
}

TEST_F(LibraryWindowTest, FailuresShowInTheWarningLookAndSuccessesInTheGreenOne) {
  clickInInspector("subtitleRunButton");
  ASSERT_EQ(subtitleJob.calls.size(), 1u);
  // An AppError completion stands for a failed run; only its message appears in the feedback,
  // after the warning sign.
  subtitleJob.calls[0].completion(AppError{u"SolvaneSpeech"_s, -3, u"no sound in the file"_s});
  ModelHarness::spin();
  EXPECT_EQ(library->feedback()->text(), u"⚠️ no sound in the file"_s);
  EXPECT_TRUE(library->feedback()->isWarning());
  EXPECT_TRUE(shown("feedbackLine"));
  EXPECT_EQ(feedbackColour().rgba(), warningOrange.rgba());

  clickRow(u"talk.m4a"_s);
  ModelHarness::spin();
  // Choosing another entry hides the previous feedback line.
  EXPECT_FALSE(shown("feedbackLine"));
  library->subtitles()->copyAll();
  ModelHarness::spin();
  EXPECT_FALSE(library->feedback()->isWarning());
  // A successful copy switches the same line to the green look.
  EXPECT_EQ(feedbackColour().rgba(), successGreen.rgba());
}

// With an English interface, the summary written under the Korean name is still found and its path
// is handed to the workspace to open.
TEST_F(LibraryWindowTest, ASummaryIsFoundUnderEitherLanguagesName) {
  ASSERT_EQ(L10n::current(), AppLanguage::en);
  clickRow(u"talk.m4a"_s);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return library->summary()->previewText() == u"# talk summary"_s; }));
  EXPECT_TRUE(shown("summaryOpenButton"));
  clickInInspector("summaryOpenButton");
  ASSERT_FALSE(harness.workspace.openedFiles.empty());
  EXPECT_EQ(harness.workspace.openedFiles.back(), path(u"talk_요약.md"_s));
}

// The summary card shows a hint without subtitles, the run button with them, and a notice when the
// model cannot be reached, each alone.
TEST_F(LibraryWindowTest, TheSummaryCardFollowsTheModelsAvailabilityAndTheSubtitles) {
  // lecture.mp4 has no subtitles yet: the hint alone.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown("summaryHint"); }));
  EXPECT_FALSE(shown("summaryRunButton"));
  EXPECT_FALSE(shown("summaryNotice"));
  EXPECT_EQ(library->summary()->hint(), u"Create AI subtitles (.srt) above first, then you can summarize."_s);

  clickRow(u"talk.m4a"_s);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown("summaryRunButton"); }));
  EXPECT_TRUE(item("summaryRunButton")->isEnabled());
  EXPECT_EQ(library->summary()->runText(), u"Summarize Lecture"_s);

  // The server goes away: the card says so once a check has answered, with
  // nothing else changing.
  languageModel.setAvailability(LanguageModelAvailability::noServer);
  // A change of availability is only seen after a check asks the model again.
  library->summary()->checkAvailability();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown("summaryNotice"); }));
  EXPECT_FALSE(shown("summaryRunButton"));
  EXPECT_FALSE(shown("summaryHint"));
  const QString notice = findItem(item("summaryNotice"), u"text"_s)->property("text").toString();
  EXPECT_TRUE(notice.contains(u"No local model server"_s)) << notice.toStdString();
  model->preferences().setLanguage(AppLanguage::ko);
  ModelHarness::spin();
  const QString koreanNotice = findItem(item("summaryNotice"), u"text"_s)->property("text").toString();
  EXPECT_TRUE(koreanNotice.contains(u"로컬 모델 서버"_s)) << koreanNotice.toStdString();
  // None of the card texts, in either language, may contain the platform name checked here.
  for (const QString& text : {notice, koreanNotice, library->summary()->description(),
                              library->subtitles()->description()})
    EXPECT_FALSE(text.contains(u"맥"_s) || text.contains(u"Mac"_s)) << text.toStdString();
}

// A real local-server model against a fake server: with no model listed the card names the missing
// server, and one click on refresh after a model appears is enough to switch it.
TEST_F(LibraryWindowTest, TheSummaryCardFollowsALocalModelServerThatComesUpAtOneRefresh) {
  // A server that answers but lists no model yet; every drawing asks it again.
  FakeModelServer server;
  server.setModels({});
  // The endpoint lambda captures the server's address by value, so it does not refer back to the
  // server object.
  LocalServerLanguageModel localModel([address = server.address()] { return LanguageModelEndpoint{address, {}}; },
                                      {std::chrono::seconds(3), std::chrono::minutes(5), std::chrono::milliseconds(0)});
  AILectureSummarizer localSummarizer{localModel};
  // The window goes before the summarizer it uses.
  struct CloseFirst {
    std::unique_ptr<SecondaryWindows>& windows;
    ~CloseFirst() { windows.reset(); }
  } closeFirst{windows};
  ASSERT_NO_FATAL_FAILURE(openLibrary(localSummarizer));
  // lecture.mp4, the newest, has no subtitles: once the model can be used the
  // card asks for them instead of naming the server.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown("summaryNotice"); }));
  // The card's own checks have answered by now.
  ModelHarness::spin(500);
  ASSERT_TRUE(shown("summaryNotice"));
  const QString notice = findItem(item("summaryNotice"), u"text"_s)->property("text").toString();
  EXPECT_TRUE(notice.startsWith(u"No local model server"_s)) << notice.toStdString();

  server.setModels({u"lecture-model"_s});
  // With a model listed the card no longer names the server; lecture.mp4 still has no subtitles,
  // so the hint takes its place and the shown entry stays.
  click(window, "refreshButton");
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return shown("summaryHint"); }));
  EXPECT_FALSE(shown("summaryNotice"));
  EXPECT_EQ(shownName(), u"lecture.mp4"_s);
}

TEST_F(LibraryWindowTest, ASummaryFailureIsAWarningAndLeavesThePreview) {
  clickRow(u"talk.m4a"_s);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown("summaryRunButton"); }));
  // Without a script every request of the model fails: nothing is summarized.
  clickInInspector("summaryRunButton");
  // Running starts at the click itself, with the run text switched at once.
  EXPECT_TRUE(library->summary()->isRunning());
  EXPECT_EQ(library->summary()->runText(), u"Summarizing…"_s);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !library->summary()->isRunning(); }));
  EXPECT_EQ(library->feedback()->text(),
            u"⚠️ The on-device AI couldn't summarize this recording. Please try again later."_s);
  EXPECT_TRUE(library->feedback()->isWarning());
  // A failure keeps the existing preview and writes no summary under the English name.
  EXPECT_EQ(library->summary()->previewText(), u"# talk summary"_s);
  EXPECT_FALSE(QFile::exists(path(u"talk_summary.md"_s)));
}

TEST_F(LibraryWindowTest, TheAICardsProgressBarsFillInTheirCardsTint) {
  // The summary waits in its first request until the end of the test,
  // whichever way the test ends.
  const auto held = std::make_shared<std::atomic<bool>>(true);
  // Clears the flag however the test ends, so the waiting script loop always ends.
  const auto release = qScopeGuard([held] { *held = false; });
  languageModel.setScript([held](const QString&) {
    while (*held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return FakeLanguageModel::failure();
  });
  clickRow(u"talk.m4a"_s);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown("summaryRunButton"); }));
  clickInInspector("summaryRunButton");
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown("summaryProgress"); }));
  // Colours are compared by their #rrggbb names; the track only has to differ from the fill.
  const BarColours summary = barColours("summaryProgress");
  EXPECT_EQ(summary.fill.name(), u"#1f9e9a"_s);
  EXPECT_NE(summary.track.name(), summary.fill.name());

  clickInInspector("subtitleRunButton");
  ASSERT_EQ(subtitleJob.calls.size(), 1u);
  // The test reports halfway progress through the stored callback, as a running job would.
  subtitleJob.calls[0].onProgress(0.5, u"Recognising…"_s);
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return library->subtitles()->progress() == 0.5; }));
  const BarColours subtitles = barColours("subtitleProgress");
  EXPECT_EQ(subtitles.fill.name(), u"#8e44d6"_s);
  EXPECT_NE(subtitles.track.name(), subtitles.fill.name());

  *held = false;
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !library->summary()->isRunning(); }));
}

// The minimum range raises the end rather than moving the start: an end of 1.2 after a start of
// 1.0 becomes 1.3.
TEST_F(LibraryWindowTest, TheTrimCardSavesTheChosenRangeOfTheShownFileAsANewFile) {
  EXPECT_EQ(library->trim()->saveText(), u"Save Trimmed Copy"_s);
  EXPECT_TRUE(item("trimSaveButton")->isEnabled());
  library->trim()->setStart(1.0);
  library->trim()->setEnd(1.2);  // held at 0.3 s after the start
  EXPECT_DOUBLE_EQ(library->trim()->end(), 1.3);
  EXPECT_TRUE(library->trim()->canSave());
  library->trim()->setEnd(3.0);
  // From 1.0 to 3.0 is a 2 s selection, shown as 00:02.
  EXPECT_EQ(library->trim()->lengthText(), u"Selected length: 00:02 (Original file is preserved)"_s);

  // A short copy can end within the click's own event processing: what the
  // card showed while it ran is recorded as it changed.
  std::vector<std::pair<QString, bool>> whileTrimming;
  QObject::connect(library->trim(), &TrimCardState::changed, [&] {
    // Records only while a trim runs, so the first entry is what the card showed as the copy
    // began.
    if (library->trim()->isTrimming()) whileTrimming.emplace_back(library->trim()->saveText(), library->trim()->canSave());
  });
  clickInInspector("trimSaveButton");
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !library->trim()->isTrimming(); }));
  ASSERT_FALSE(whileTrimming.empty());
  EXPECT_EQ(whileTrimming.front(), std::make_pair(u"Trimming…"_s, false)) << "the button is bound to canSave";
  EXPECT_TRUE(library->feedback()->text().startsWith(u"✂️ Trimmed file saved: lecture_Trim_"_s))
      << library->feedback()->text().toStdString();
  EXPECT_FALSE(library->feedback()->isWarning());
  // The copy is listed; the source stays chosen.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return library->rows().size() == 5; }));
  EXPECT_EQ(shownName(), u"lecture.mp4"_s);

  model->preferences().setLanguage(AppLanguage::ko);
  ModelHarness::spin();
  EXPECT_EQ(library->trim()->saveText(), u"선택 구간 잘라서 저장"_s);
  EXPECT_EQ(library->trim()->title(), u"✂️ 1초 무손실 앞뒤 자르기 (원본 화질 100% 보존 · 새 파일로 저장)"_s);
}

// Runs the accessibility audit in both languages and again while subtitles are being made; a
// joined empty fault list means nothing was reported.
TEST_F(LibraryWindowTest, EveryControlAndTextIsInTheAccessibleTreeInBothLanguages) {
  for (AppLanguage language : {AppLanguage::en, AppLanguage::ko}) {
    model->preferences().setLanguage(language);
    ModelHarness::spin();
    EXPECT_EQ(AccessibilityAudit::faults(window).join(u'\n').toStdString(), "");
  }
  // While subtitles are made: the run button disabled, the progress with its value.
  clickInInspector("subtitleRunButton");
  ASSERT_EQ(subtitleJob.calls.size(), 1u);
  subtitleJob.calls[0].onProgress(0.4, u"Recognizing speech…"_s);
  ModelHarness::spin();
  ASSERT_FALSE(item("subtitleRunButton")->isEnabled());
  EXPECT_EQ(AccessibilityAudit::faults(window).join(u'\n').toStdString(), "");
  // While the job runs, exactly one progress bar is exposed, carrying the reported 0.4 as its
  // value.
  const QList<QAccessibleInterface*> bars = AccessibilityAudit::withRole(window, QAccessible::ProgressBar);
  ASSERT_EQ(bars.size(), 1);
  ASSERT_NE(bars[0]->valueInterface(), nullptr);
  EXPECT_DOUBLE_EQ(bars[0]->valueInterface()->currentValue().toDouble(), 0.4);
  QAccessibleInterface* run = QAccessible::queryAccessibleInterface(item("subtitleRunButton"));
  // The disabled run button's accessible name follows its changing run text.
  EXPECT_EQ(run->text(QAccessible::Name), library->subtitles()->runText());
  EXPECT_TRUE(run->state().disabled);
}

// A successful copy fills the feedback line, which must be exposed as exactly one alert named by
// its text.
TEST_F(LibraryWindowTest, TheFeedbackLineIsAnAlertThatCarriesItsText) {
  library->subtitles()->copyAll();
  ModelHarness::spin();
  ASSERT_EQ(library->feedback()->text(), u"Full transcript copied to clipboard!"_s);
  const QList<QAccessibleInterface*> alerts = AccessibilityAudit::withRole(window, QAccessible::AlertMessage);
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_EQ(alerts[0]->text(QAccessible::Name), library->feedback()->text());
}

TEST_F(LibraryWindowTest, TrimSlidersSetByAnAssistiveToolSetTheRangeThatIsSaved) {
  // Accessible interfaces for the sliders are only made once accessibility is active.
  QAccessible::setActive(true);
  const std::pair<const char*, double> choices[] = {{"endSlider", 3.0}, {"startSlider", 1.0}};
  // Each slider is set through the value interface, the way an assistive tool would, ending with
  // start 1.0 and end 3.0.
  for (const auto& [slider, seconds] : choices) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item(slider));
    ASSERT_NE(accessible, nullptr) << slider;
    ASSERT_NE(accessible->valueInterface(), nullptr) << slider;
    accessible->valueInterface()->setCurrentValue(seconds);
    ModelHarness::spin();
  }
  EXPECT_DOUBLE_EQ(library->trim()->start(), 1.0);
  EXPECT_DOUBLE_EQ(library->trim()->end(), 3.0);
  EXPECT_EQ(library->trim()->lengthText(), u"Selected length: 00:02 (Original file is preserved)"_s);

  clickInInspector("trimSaveButton");
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return library->rows().size() == 5; }));
  // Exactly one trimmed copy of lecture.mp4 must exist in the folder.
  const QStringList copies = QDir(folder).entryList({u"lecture_Trim_*"_s});
  ASSERT_EQ(copies.size(), 1);
  QProcess probe;
  probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"format=duration"_s, u"-of"_s,
                             u"default=noprint_wrappers=1:nokey=1"_s, path(copies.first())});
  ASSERT_TRUE(probe.waitForFinished(60'000));
  // These ffprobe options print the duration as a bare number; unreadable output gives 0 and fails
  // the lower bound.
  const double length = probe.readAllStandardOutput().trimmed().toDouble();
  // A lossless cut starts at a key frame: a little longer than chosen, never the whole file.
  EXPECT_GE(length, 1.9);
  // Below 3.5 s the copy cannot be the whole 4 s file.
  EXPECT_LT(length, 3.5);
}

}  // namespace
