// What an ad load asks the network for: keywords, extras (key/value strings) and the
// child-directed tag. Built with AdRequest::Builder.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace adsdk {

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
  /// The request is for an app directed at children: the network must serve only ads fit for
  /// them and no personalised ones.
  bool childDirected = false;

  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& addKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
  }
  /// A later value for the same key replaces the earlier one.
  Builder& addExtra(const std::string& key, std::string value) {
    request_.extras[key] = std::move(value);
    return *this;
  }
  Builder& setChildDirected(bool on) {
    request_.childDirected = on;
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace adsdk
