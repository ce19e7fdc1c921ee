#pragma once

// Keeps the program to one running copy per user. A later start hands its
// command-line parameters to the running copy, which comes to the front, and
// then ends.
//
// How the program uses it (before the main window is made):
//     TOneInstance guard;                    // one per process
//     guard.BringToFront = [&] { raise and activate the main window; };
//     if (guard.Start(arguments) == TOneInstance::Role::Second)
//         return 0;                          // the first copy has the parameters
// and keeps `guard` alive until the main window is gone.
//
// The copies meet in a named shared block of 3018 bytes (bytes 0..3 the
// first copy's process id, 4..7 the number of parameters, then ten slots of
// 301 bytes, each a zero-terminated parameter of at most 300 bytes) guarded
// by a semaphore of the same name + "Sem"; the later copy tells the first
// that parameters are waiting (message 1324) over a local socket. A block
// whose owner is no longer running is taken over at once.

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLocalServer;

inline constexpr std::size_t InstanceBlockSize = 3018;
inline constexpr int InstanceMaxParams = 10;
inline constexpr std::size_t InstanceParamSlot = 301;
inline constexpr int NewInstanceMessage = 1324;

// The parameters as the block holds them: at most ten, each cut to 300 bytes
// (never inside a UTF-8 character). `block` must hold InstanceBlockSize bytes;
// the process-id slot is left alone.
void WriteInstanceParams(unsigned char* block, const std::vector<std::string>& params);
// Reads them back; a count outside 0..10 reads as none, a slot without its
// terminating zero is cut at 300 bytes.
std::vector<std::string> ReadInstanceParams(const unsigned char* block);

class TOneInstance : public QObject {
    Q_OBJECT
public:
    enum class Role { None, First, Second };

    // `name` names the block, the semaphore and the socket; empty takes the
    // environment's QUILLON_INSTANCE when set (so tests and side-by-side runs
    // keep apart from the copy the user has open), else the program file's
    // name. The user's id is added, so users do not meet.
    // A second guard alive in one process throws std::logic_error.
    explicit TOneInstance(const std::string& name = {}, QObject* parent = nullptr);
    ~TOneInstance() override;

    // Claims the first place, or hands `params` to the running copy. Second
    // means: end the process without showing a window. A running copy that
    // does not answer within the wait time leaves this one running as first.
    Role Start(const std::vector<std::string>& params);

    Role role() const { return m_role; }
    // The first place was taken from a copy that is no longer running.
    bool TookOver() const { return m_tookOver; }
    const std::string& BlockName() const { return m_blockName; }

    // Restore and raise the application when a later copy starts (on by default).
    bool ShowOnNewInstance = true;
    // Called on the first copy, in this order, when a later copy started.
    std::function<void()> BringToFront;
    std::function<void(const std::vector<std::string>&)> OnInstanceStarted;

    // How long each wait for the running copy lasts (10000 ms; tests shorten it).
    void SetWaitMs(int ms) { m_waitMs = ms; }

private:
    bool tryCreateBlock();
    void becomeFirst();
    bool openExistingBlock();
    // The owner's process id once it is set up; 0 when it never finishes.
    std::uint32_t waitForOwner() const;
    bool handToOwner(std::uint32_t owner, const std::vector<std::string>& params);
    bool takeOver(std::uint32_t staleOwner);
    bool openSemaphore(bool fresh);
    bool listen();
    void onNewConnection();
    void deliverParams();
    void releaseAll();

    std::string m_name;
    std::string m_blockName;
    std::string m_semName;
    Role m_role = Role::None;
    bool m_tookOver = false;
    int m_waitMs = 10000;
    unsigned char* m_block = nullptr;
    void* m_semaphore = nullptr;
    QLocalServer* m_server = nullptr;
};
