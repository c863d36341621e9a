#pragma once
// overloaded{f, g, ...}: one callable from several lambdas, for std::visit over
// the syntax tree's variants.

namespace quarn::sql::detail {

template <class... Fs>
struct overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
overloaded(Fs...) -> overloaded<Fs...>;

}  // namespace quarn::sql::detail
