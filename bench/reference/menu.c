/* The yardstick for the game's footprint: a small terminal program in plain
 * C that does what the game does up to its start menu, and no more. It
 * takes the locale's character set, puts the terminal in raw mode (with the
 * modes given back on Ctrl-C, SIGTERM and SIGHUP), prints a coloured banner
 * and a menu, blocks until one key arrives, and restores the terminal.
 * bench/footprint.sh runs it next to the game. */

#include <errno.h>
#include <locale.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

static struct termios saved_modes;
static volatile sig_atomic_t raw_on = 0;

static void restore_terminal(void) {
  static const char reset[] = "\x1b[0m";
  if (raw_on) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  if (write(STDOUT_FILENO, reset, sizeof reset - 1) < 0) {
    /* nothing left to tell anyone */
  }
}

static void on_signal(int sig) {
  restore_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

int main(void) {
  static const int ending[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction action;
  struct termios raw;
  unsigned i;
  char key;

  setlocale(LC_CTYPE, "");
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_modes) == 0) {
    raw = saved_modes;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_on = 1;
  }
  memset(&action, 0, sizeof action);
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (i = 0; i < sizeof ending / sizeof ending[0]; ++i) sigaction(ending[i], &action, NULL);
  if (raw_on) tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  fputs("\x1b[97;44m>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\x1b[49m\n", stdout);
  fputs("\x1b[97;44m>------------ REFERENCE MENU ----------->\x1b[49m\n", stdout);
  fputs("\x1b[97;44m>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\x1b[49m\n\n", stdout);
  fputs("\x1b[94;40m1 - New game\x1b[49m\n", stdout);
  fputs("\x1b[94;40m2 - Continue\x1b[49m\n", stdout);
  fputs("\x1b[94;40m3 - Help\x1b[49m\n\n", stdout);
  fputs("\x1b[97;40mPress a key to choose.\x1b[49m\n", stdout);
  fflush(stdout);

  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    /* interrupted: wait on */
  }
  restore_terminal();
  return 0;
}
