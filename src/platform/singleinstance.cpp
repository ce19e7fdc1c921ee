/*
 * Keeps one running copy per user with POSIX shared memory, a named semaphore and a Qt local
 * socket. Start first tries to create the block exclusively. The winner listens on a socket named
 * after its process id, and only then publishes that id in the block. A later copy maps the
 * existing block and waits for the id. It then connects to that socket, takes the semaphore,
 * writes its parameters into the slots, and waits for an acknowledgement before posting the
 * semaphore again. When the recorded owner is gone, the later copy swaps the id to Claiming and
 * becomes first itself.
 */
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Owner id at byte 0, count at 4, slots from 8: 8 + 10 × 301 = 3018, the block size.
constexpr std::size_t CountOffset = 4;
constexpr std::size_t SlotsOffset = 8;
// 300; the slot's last byte is kept for the terminating zero.
constexpr std::size_t MaxParamBytes = InstanceParamSlot - 1;
// The process-id slot while its new owner is still setting up after taking over.
constexpr std::uint32_t Claiming = 0xFFFFFFFFu;
constexpr int TakeOverAttempts = 3;
// The message number in decimal plus a newline; the owner compares whole lines against it.
const QByteArray Notification = QByteArray::number(NewInstanceMessage) + '\n';
const QByteArray Acknowledgement = "ok\n";

// Set while a TOneInstance exists, so that a second one in the process throws.
std::atomic<bool> guardAlive{false};

using Clock = std::chrono::steady_clock;

std::string programFileName()
{
    QString name;
    if (QCoreApplication::instance())
        name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return name.isEmpty() ? std::string("quillon") : name.toStdString();
}

std::string defaultInstanceName()
{
    const QByteArray chosen = qgetenv("QUILLON_INSTANCE");
    return chosen.isEmpty() ? programFileName() : chosen.toStdString();
}

// Names of shared objects may not hold a "/" after the first character.
std::string safeName(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

std::atomic_ref<std::uint32_t> ownerSlot(unsigned char* block)
{
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(block));
}

bool processRunning(std::uint32_t pid)
{
    // Zero and Claiming name no process, and ids above INT32_MAX do not fit pid_t. kill with
    // signal 0 only checks that the process exists. EPERM means it exists under another user.
    if (pid == 0 || pid == Claiming || pid > static_cast<std::uint32_t>(INT32_MAX))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::uint32_t ownPid()
{
    return static_cast<std::uint32_t>(::getpid());
}

// The socket name carries the owner's id, so a connection reaches that very process.
QString serverName(const std::string& name, std::uint32_t pid)
{
    return QString::fromStdString(name) + QLatin1Char('.') + QString::number(pid);
}

bool waitSemaphore(sem_t* semaphore, int ms)
{
    // sem_timedwait takes an absolute wall-clock deadline, so milliseconds are added to now with a
    // nanosecond carry. For example, 1500 ms from 12 s + 0.7e9 ns gives 13 s + 1.2e9 ns, which
    // becomes 14 s + 0.2e9 ns.
    timespec deadline{};
    ::clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    // A signal restarts the wait against the same deadline. A timeout or any other error gives
    // false.
    while (::sem_timedwait(semaphore, &deadline) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

unsigned char* mapBlock(int fd)
{
    void* mapped = ::mmap(nullptr, InstanceBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The caller closes fd in both cases, since a mapping outlives its descriptor.
    return mapped == MAP_FAILED ? nullptr : static_cast<unsigned char*>(mapped);
}

// Where a parameter is cut so that no UTF-8 character is split.
std::size_t cutLength(const std::string& param)
{
    if (param.size() <= MaxParamBytes)
        return param.size();
    // Steps back over continuation bytes (10xxxxxx), so the first byte of a character that would
    // be split is excluded too. For example, with a two-byte character at 299..300, byte 300 is a
    // continuation, n drops to 299, and bytes 0..298 are copied.
    std::size_t n = MaxParamBytes;
    while (n > 0 && (static_cast<unsigned char>(param[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace

void WriteInstanceParams(unsigned char* block, const std::vector<std::string>& params)
{
    // Parameters past the tenth are dropped, so the stored count always matches the slots filled.
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(params.size(), InstanceMaxParams));
    std::memcpy(block + CountOffset, &count, sizeof count);
    // Zeroing every slot first gives each copied parameter its terminator, as at most 300 of its
    // 301 bytes are written.
    std::memset(block + SlotsOffset, 0, InstanceBlockSize - SlotsOffset);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string& param = params[static_cast<std::size_t>(i)];
        std::memcpy(block + SlotsOffset + static_cast<std::size_t>(i) * InstanceParamSlot, param.data(),
                    cutLength(param));
    }
}

std::vector<std::string> ReadInstanceParams(const unsigned char* block)
{
    std::int32_t count = 0;
    std::memcpy(&count, block + CountOffset, sizeof count);
    // The count was written by another process, so it is checked before it sizes any loop.
    if (count < 0 || count > InstanceMaxParams)
        return {};
    std::vector<std::string> params;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto* slot = reinterpret_cast<const char*>(block + SlotsOffset +
                                                         static_cast<std::size_t>(i) * InstanceParamSlot);
        params.emplace_back(slot, ::strnlen(slot, MaxParamBytes));
    }
    return params;
}

TOneInstance::TOneInstance(const std::string& name, QObject* parent) : QObject(parent)
{
    if (guardAlive.exchange(true))
        throw std::logic_error("Drop only one of these components on your form !");
    // The user id in the name gives each user a separate block. Slashes become underscores before
    // the leading "/" that the shm and semaphore names need.
    m_name = safeName((name.empty() ? defaultInstanceName() : name) + "." + std::to_string(::getuid()));
    m_blockName = "/" + m_name;
    m_semName = m_blockName + "Sem";
}

TOneInstance::~TOneInstance()
{
    releaseAll();
    guardAlive.store(false);
}

TOneInstance::Role TOneInstance::Start(const std::vector<std::string>& params)
{
    // A repeated Start returns the role already found.
    if (m_role != Role::None)
        return m_role;
    // O_EXCL creation succeeds for only one copy.
    if (tryCreateBlock()) {
        becomeFirst();
        return m_role;
    }
    if (!openExistingBlock()) {
        // No shared block can be had: run unguarded rather than not at all.
        m_role = Role::First;
        return m_role;
    }
    // Each round either hands the parameters to a live owner or tries to claim the place of a
    // dead, missing or hung one. A lost compare-and-swap means another copy claimed it, so the
    // next round waits for that copy's id.
    for (int attempt = 0; attempt < TakeOverAttempts; ++attempt) {
        const std::uint32_t owner = waitForOwner();
        // An id equal to this process's own is not connected to; it goes to takeOver like a stale
        // one.
        if (owner != ownPid() && processRunning(owner) && handToOwner(owner, params)) {
            m_role = Role::Second;
            // releaseAll unlinks only for First, so a second copy leaves the owner's block and
            // semaphore in place.
            releaseAll();
            return m_role;
        }
        if (takeOver(owner))
            return m_role;
    }
    m_role = Role::First;
    return m_role;
}

bool TOneInstance::tryCreateBlock()
{
    const int fd = ::shm_open(m_blockName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    // A new shm object has size zero and is sized before it is mapped. If sizing or mapping fails,
    // the name is unlinked so that later copies do not find a block nobody will set up.
    if (::ftruncate(fd, static_cast<off_t>(InstanceBlockSize)) == 0)
        m_block = mapBlock(fd);
    ::close(fd);
    if (!m_block)
        ::shm_unlink(m_blockName.c_str());
    return m_block != nullptr;
}

void TOneInstance::becomeFirst()
{
    // The semaphore starts at 0 and is posted once the id is in place, letting one later copy
    // write at a time.
    openSemaphore(true);
    listen();
    // The id goes in last: a later copy that reads it finds the socket listening.
    ownerSlot(m_block).store(ownPid());
    if (m_semaphore)
        ::sem_post(static_cast<sem_t*>(m_semaphore));
    m_role = Role::First;
}

bool TOneInstance::openExistingBlock()
{
    const int fd = ::shm_open(m_blockName.c_str(), O_RDWR, 0600);
    if (fd < 0)
        return false;
    // The block may be caught between its creation and its sizing.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_waitMs);
    struct stat info {};
    while (::fstat(fd, &info) == 0 && info.st_size < static_cast<off_t>(InstanceBlockSize) &&
           Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A block still short after the wait is sized here, so the mapping never reaches past the
    // object's end.
    if (info.st_size < static_cast<off_t>(InstanceBlockSize) &&
        ::ftruncate(fd, static_cast<off_t>(InstanceBlockSize)) != 0) {
        ::close(fd);
        return false;
    }
    m_block = mapBlock(fd);
    ::close(fd);
    return m_block != nullptr;
}

std::uint32_t TOneInstance::waitForOwner() const
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_waitMs);
    std::uint32_t owner = ownerSlot(m_block).load();
    // 0 or Claiming: a copy is still setting up; one that died doing so is
    // noticed at once, one that hangs after the wait.
    while ((owner == 0 || owner == Claiming) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        owner = ownerSlot(m_block).load();
    }
    return owner;
}

bool TOneInstance::handToOwner(std::uint32_t owner, const std::vector<std::string>& params)
{
    // The owner listens before it writes its id: a refused connection means
    // the id now belongs to some other process.
    QLocalSocket socket;
    socket.connectToServer(serverName(m_name, owner));
    // The connection wait is capped at 2 s even when the wait time is longer.
    if (!socket.waitForConnected(std::min(m_waitMs, 2000)))
        return false;
    if (!openSemaphore(false))
        return false;
    auto* semaphore = static_cast<sem_t*>(m_semaphore);
    // Later copies starting together take turns, so the slots hold one copy's parameters at a
    // time.
    if (!waitSemaphore(semaphore, m_waitMs))
        return false;
    WriteInstanceParams(m_block, params);
    socket.write(Notification);
    bool answered = socket.waitForBytesWritten(m_waitMs);
    // The owner answers once it has read the parameters; only then may the
    // next copy overwrite them.
    while (answered && !socket.canReadLine())
        answered = socket.waitForReadyRead(m_waitMs);
    answered = answered && socket.readLine() == Acknowledgement;
    ::sem_post(semaphore);
    return answered;
}

bool TOneInstance::takeOver(std::uint32_t staleOwner)
{
    std::uint32_t expected = staleOwner;
    // Only a copy that still sees this same stale id wins. Others see Claiming or a new id and go
    // round again.
    if (!ownerSlot(m_block).compare_exchange_strong(expected, Claiming))
        return false;
    m_tookOver = true;
    // A crashed owner leaves its socket file behind.
    if (staleOwner != 0 && staleOwner != Claiming && !processRunning(staleOwner))
        QLocalServer::removeServer(serverName(m_name, staleOwner));
    // The already mapped block is kept; the semaphore and socket are made anew.
    becomeFirst();
    return true;
}

bool TOneInstance::openSemaphore(bool fresh)
{
    if (m_semaphore) {
        ::sem_close(static_cast<sem_t*>(m_semaphore));
        m_semaphore = nullptr;
    }
    sem_t* semaphore = SEM_FAILED;
    if (fresh) {
        // A semaphore left by a crashed copy may stand at any count.
        ::sem_unlink(m_semName.c_str());
        semaphore = ::sem_open(m_semName.c_str(), O_CREAT | O_EXCL, 0600, 0);
    }
    // Used when fresh is false, and as a fallback when exclusive creation fails.
    if (semaphore == SEM_FAILED)
        semaphore = ::sem_open(m_semName.c_str(), 0);
    if (semaphore == SEM_FAILED)
        return false;
    m_semaphore = semaphore;
    return true;
}

bool TOneInstance::listen()
{
    const QString name = serverName(m_name, ownPid());
    // A socket file left by a crashed process with this id would block listening.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    // UserAccessOption restricts the socket to the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TOneInstance::onNewConnection);
    return m_server->listen(name);
}

void TOneInstance::onNewConnection()
{
    // Lines other than the notification are skipped. Each notification is acknowledged only after
    // deliverParams returns, so the sender holds the semaphore until the callbacks have run.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() != Notification)
                    continue;
                deliverParams();
                socket->write(Acknowledgement);
                socket->flush();
            }
        });
    }
}

void TOneInstance::deliverParams()
{
    const std::vector<std::string> params = ReadInstanceParams(m_block);
    // BringToFront runs before OnInstanceStarted; either may be unset.
    if (ShowOnNewInstance && BringToFront)
        BringToFront();
    if (OnInstanceStarted)
        OnInstanceStarted(params);
}

void TOneInstance::releaseAll()
{
    // Only a first copy still recorded as owner unlinks the names. A copy whose place was taken
    // over leaves them to the new owner.
    if (m_role == Role::First && m_block && ownerSlot(m_block).load() == ownPid()) {
        ::shm_unlink(m_blockName.c_str());
        ::sem_unlink(m_semName.c_str());
    }
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_semaphore) {
        ::sem_close(static_cast<sem_t*>(m_semaphore));
        m_semaphore = nullptr;
    }
    if (m_block) {
        ::munmap(m_block, InstanceBlockSize);
        m_block = nullptr;
    }
}
