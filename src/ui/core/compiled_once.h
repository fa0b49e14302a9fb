#pragma once
// A message that wraps a large variant visits every alternative to copy, move
// or destroy itself; these declare those members in the header and define
// them once, in the type's own source file, instead of in every file that
// passes the message on.
#define TW_COMPILED_ONCE_MEMBERS(Type) \
  Type();                              \
  Type(const Type&);                   \
  Type(Type&&) noexcept;               \
  Type& operator=(const Type&);        \
  Type& operator=(Type&&) noexcept;    \
  ~Type()

#define TW_COMPILED_ONCE_DEFINITIONS(Type)          \
  Type::Type() = default;                           \
  Type::Type(const Type&) = default;                \
  Type::Type(Type&&) noexcept = default;            \
  Type& Type::operator=(const Type&) = default;     \
  Type& Type::operator=(Type&&) noexcept = default; \
  Type::~Type() = default
