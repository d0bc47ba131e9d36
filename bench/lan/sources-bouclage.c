// Loaded into wrk with LD_PRELOAD: each TCP connection toward 127.0.0.1 leaves from one of
// BANC_ADRESSES loopback addresses (127.0.0.2, 127.0.0.3, ...) in turn, so the load reaches the
// server as several devices would send it instead of as one address holding every connection.
// Linux routes the whole of 127/8 to loopback: binding the source needs no set-up.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <sys/socket.h>

typedef int (*connect_fn)(int, const struct sockaddr *, socklen_t);

int connect(int fd, const struct sockaddr *to, socklen_t length) {
  static connect_fn real_connect;
  static atomic_uint next;
  if (!real_connect) real_connect = (connect_fn)dlsym(RTLD_NEXT, "connect");
  const char *setting = getenv("BANC_ADRESSES");
  unsigned addresses = setting ? (unsigned)strtoul(setting, NULL, 10) : 1;
  if (to && to->sa_family == AF_INET && length >= sizeof(struct sockaddr_in) && addresses > 1 && addresses < 250) {
    const struct sockaddr_in *target = (const struct sockaddr_in *)to;
    if (target->sin_addr.s_addr == htonl(INADDR_LOOPBACK)) {
      struct sockaddr_in from = {0};
      from.sin_family = AF_INET;
      from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + atomic_fetch_add(&next, 1) % addresses);
      // A source that cannot be bound leaves the connection as it was (from 127.0.0.1).
      (void)bind(fd, (const struct sockaddr *)&from, sizeof from);
    }
  }
  return real_connect(fd, to, length);
}
