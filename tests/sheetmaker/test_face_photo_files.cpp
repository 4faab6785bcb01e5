// Every photo file the program writes (sheet, trimmed copy, face crop) is whole, its density included,
// before it gets its name, and is never opened for writing under that name: a stop at any moment leaves
// the earlier file or the whole new one, never one that prints at the wrong size.

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Buttons.h"
#include "FaceWindowFixture.h"
#include "Portraits.h"
#include "StdCtrls.h"

namespace {

// The names in the watched folders that a process opened for writing (and wrote or closed), as
// "<folder>/<name>".
class WriteWatch {
  public:
    explicit WriteWatch(const std::vector<std::string>& Folders)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const std::string& folder : Folders)
            watches_[inotify_add_watch(fd_, folder.c_str(), IN_MODIFY | IN_CLOSE_WRITE)] = folder;
    }
    ~WriteWatch() { close(fd_); }

    std::set<std::string> Written() {
        alignas(inotify_event) char buffer[65536];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0) written_.insert(watches_[event->wd] + event->name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        return written_;
    }
    bool Watching() const { return fd_ >= 0 && watches_.count(-1) == 0; }

  private:
    int fd_;
    std::map<int, std::string> watches_;
    std::set<std::string> written_;
};

class PhotoFiles : public face_test::FaceWindowTest {};

}  // namespace

TEST_F(PhotoFiles, AreNeverOpenedForWritingUnderTheirNames) {
    TestSeams::RecordShellOpens(true);
    const std::string photos = Folder() + "photos/";
    const std::string out = Folder() + "out/";
    const std::vector<std::string> folders{out, out + "トリミング画像/", out + "認識画像/"};
    for (const std::string& folder : folders) ForceDirectories(folder);
    ForceDirectories(photos);
    portraits::Write(LUMORA_FIXTURE_DIR, {"portrait-oval-office.jpg", 3000, false, 0}, photos + "p0.jpg");
    Form1->Edit3->SetText(out);

    WriteWatch watch(folders);
    ASSERT_TRUE(watch.Watching());
    // The second round replaces the files of the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new files" : "replacing them");
        ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {photos + "p0.jpg"}, TPoint(20, 20)));
        ASSERT_EQ(face_test::StatusText(2), "自動認識完了");
        Form1->BitBtn3->Click();
        for (const std::string& folder : folders) {
            ASSERT_TRUE(FileExists(folder + "p0.jpg")) << folder;
            EXPECT_EQ(ReadFileBytes(folder + "p0.jpg").substr(13, 5), std::string("\x01\x01\x2C\x01\x2C", 5))
                << folder;
        }
    }
    // The sample list beside the face crops is appended to; photo files never are.
    std::string photoFiles;
    for (const std::string& name : watch.Written())
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0) photoFiles += name + "\n";
    EXPECT_EQ(photoFiles, "") << "opened for writing under their names";
}
