/* The init of the test's Debian live image: its kernel's command line on
 * COM1, then power off. Static, so that the initrd holds nothing else. */
#include <fcntl.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <unistd.h>

int main(void) {
  static const char kLead[] = "LIVE-INIT cmdline: ";
  char line[4096];
  size_t length = sizeof kLead - 1;
  memcpy(line, kLead, length);
  mount("proc", "/proc", "proc", 0, 0);
  mount("devtmpfs", "/dev", "devtmpfs", 0, 0);
  const int cmdline = open("/proc/cmdline", O_RDONLY);
  if (cmdline >= 0) {
    const ssize_t got = read(cmdline, line + length, sizeof line - length);
    if (got > 0) length += (size_t)got;
  }
  const int com1 = open("/dev/ttyS0", O_WRONLY | O_NOCTTY);
  if (com1 >= 0 && write(com1, line, length) < 0) return 1;
  sync();
  reboot(RB_POWER_OFF);
  return 0;
}
