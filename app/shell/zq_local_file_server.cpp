#include "app/shell/zq_local_file_server.h"

struct ZQLocalFileServer::Impl {
  std::string folder;
  uint16_t port = 0;
};

ZQLocalFileServer::ZQLocalFileServer(std::string folder) : impl_(std::make_unique<Impl>()) {
  impl_->folder = std::move(folder);
}

ZQLocalFileServer::~ZQLocalFileServer() { stop(); }

bool ZQLocalFileServer::start(uint16_t) { return false; }

void ZQLocalFileServer::stop() {}

uint16_t ZQLocalFileServer::port() const { return impl_->port; }

std::string ZQLocalFileServer::address() const {
  return impl_->port ? "http://127.0.0.1:" + std::to_string(impl_->port) : std::string();
}
