// The database layer over SQLite.
namespace platform::dao {}
