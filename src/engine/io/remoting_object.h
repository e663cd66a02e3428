#pragma once
// The base of the class library's objects that are handed around by reference (streams, file-system
// entries), so one parameter can take any of them.

namespace engine {

class RemotingObject {
 public:
  virtual ~RemotingObject() = default;

 protected:
  RemotingObject() = default;
};

}  // namespace engine
