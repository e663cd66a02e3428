Note("require NetWork/Protocol")
