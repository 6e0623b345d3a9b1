/* A PTZ client built on libonvif, for the ONVIF simulator's tests: it runs
 * the PTZ commands that onvif-util lacks against a device service.
 *
 * Usage: onvif_ptz_peer DEVICE_SERVICE_URL USER COMMAND...
 *   move:X,Y,Z   continuous move with these velocities
 *   stop:pantilt | stop:zoom
 *   set:TOKEN    store the current position as a preset
 *   goto:TOKEN   move to a preset
 * The password comes from the environment (ONVIF_PEER_PASSWORD), never from
 * the command line. The profile is the device's first. Prints one line per
 * command, "<command> <result>", and exits 1 when any command failed. */
#include <onvif.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int run(const char *command, struct OnvifData *data) {
  char arg[128];
  float x = 0, y = 0, z = 0;
  if (sscanf(command, "move:%f,%f,%f", &x, &y, &z) == 3) return continuousMove(x, y, z, data);
  if (strcmp(command, "stop:pantilt") == 0) return moveStop(PAN_TILT_STOP, data);
  if (strcmp(command, "stop:zoom") == 0) return moveStop(ZOOM_STOP, data);
  if (sscanf(command, "set:%127s", arg) == 1) return setPreset(arg, data);
  if (sscanf(command, "goto:%127s", arg) == 1) return gotoPreset(arg, data);
  fprintf(stderr, "unknown command %s\n", command);
  return -1;
}

int main(int argc, char **argv) {
  const char *password = getenv("ONVIF_PEER_PASSWORD");
  if (argc < 4 || password == NULL) {
    fprintf(stderr, "usage: ONVIF_PEER_PASSWORD=... %s DEVICE_SERVICE_URL USER COMMAND...\n",
            argv[0]);
    return 2;
  }
  struct OnvifData *data = calloc(1, sizeof(struct OnvifData));
  if (data == NULL) return 2;
  snprintf(data->xaddrs, sizeof(data->xaddrs), "%s", argv[1]);
  /* The library keeps each service as the request line that reaches it. */
  const char *path = strstr(argv[1], "://");
  path = path != NULL ? strchr(path + 3, '/') : NULL;
  snprintf(data->device_service, sizeof(data->device_service), "POST %s HTTP/1.1\r\n",
           path != NULL ? path : "/");
  snprintf(data->username, sizeof(data->username), "%s", argv[2]);
  snprintf(data->password, sizeof(data->password), "%s", password);
  int failed = 0;
  if (getTimeOffset(data) != 0 || getCapabilities(data) != 0 || getProfileToken(data, 0) != 0) {
    fprintf(stderr, "setup failed: %s\n", data->last_error);
    free(data);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int rc = run(argv[i], data);
    printf("%s %d\n", argv[i], rc);
    if (rc != 0) {
      fprintf(stderr, "%s: %s\n", argv[i], data->last_error);
      failed = 1;
    }
  }
  free(data);
  return failed;
}
