#include <csignal>

int main(int, char **) {
  std::signal(SIGPIPE, SIG_IGN);
  return 0;
}
