// velmora: the desktop program. Its data files live in the folder of its executable; it reads
// no command line, no environment and no settings.

#include "platform/core/heap.h"
#include "platform/qt/screen.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "windows/Unit1.h"
#include "windows/program_units.h"

#include <QSocketNotifier>

#include <memory>
#include <utility>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace velmora;

// A request to end (SIGTERM from a session's logout or a test, SIGINT from the terminal) ends the
// program at any moment: the open boxes and windows close as their close boxes would, so the
// library is freed and nothing is written. The signal handler only writes a byte to a socket
// that every Qt loop watches, the main loop's and those of the modal windows and boxes alike.
class TEndRequests {
public:
  explicit TEndRequests(TQtDesktop& Desktop) : FDesktop(Desktop) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, Sockets) != 0)
      return;
    FNotifier = std::make_unique<QSocketNotifier>(Sockets[1], QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Arrived(); });
    struct sigaction Action = {};
    Action.sa_handler = &TEndRequests::Signalled;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &Action, nullptr);
    sigaction(SIGINT, &Action, nullptr);
  }
  ~TEndRequests() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    FNotifier.reset();
    for (int& Socket : Sockets)
      if (Socket >= 0)
        ::close(std::exchange(Socket, -1));
  }
  TEndRequests(const TEndRequests&) = delete;
  TEndRequests& operator=(const TEndRequests&) = delete;

private:
  static void Signalled(int) {
    const char Byte = 1;
    [[maybe_unused]] ssize_t Written = ::write(Sockets[0], &Byte, 1);
  }
  void Arrived() {
    char Byte;
    [[maybe_unused]] ssize_t Read = ::read(Sockets[1], &Byte, 1);
    // Each loop returns once the loops opened inside it have, so all of them are told at once.
    Application->Dispatch([this] {
      Application->EndProgram();
      FDesktop.CloseOpenBoxes();
    });
  }

  TQtDesktop& FDesktop;
  static inline int Sockets[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> FNotifier;
};

} // namespace

int main(int, char** argv) {
  ConfigureHeap();
  InitializeProgramUnits();
  {
    // Qt sees the program's name alone: the command line is not the program's input.
    int QtArgc = 1;
    char* QtArgv[] = {argv[0], nullptr};
    TQtScreen Screen(QtArgc, QtArgv);
    TEndRequests EndRequests(Screen.Desktop());

    // Message boxes carry the default title, "Velmora", from the executable's name.
    Application->Initialize();
    Application->CreateForm<TForm1>();
    Application->Run();
  }
  FinalizeProgramUnits();
  return Application->ExitCode();
}
