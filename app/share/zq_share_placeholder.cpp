// The sharing library's first unit; its records and models join it.
namespace zq_share {}
