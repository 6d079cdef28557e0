// PowerPoint's Comments collection of a slide (Slide.Comments) and its Comment objects: the
// reviewers' notes on the slide, with their authors.
#pragma once

#include <memory>

#include "office/powerpoint/open_presentation.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

class Comments : public automation::Dispatch<Comments> {
 public:
  Comments(std::shared_ptr<OpenPresentation> p, int slide)
      : presentation_(std::move(p)), slide_(slide) {}
  static const automation::MemberTable<Comments>& members();
  std::u16string className() const override { return u"Comments"; }

 private:
  std::shared_ptr<OpenPresentation> presentation_;
  int slide_;  // counted from 0
};

class Comment : public automation::Dispatch<Comment> {
 public:
  Comment(std::shared_ptr<OpenPresentation> p, int slide, std::size_t index)
      : presentation_(std::move(p)), slide_(slide), index_(index) {}
  static const automation::MemberTable<Comment>& members();
  std::u16string className() const override { return u"Comment"; }

 private:
  const formats::ppt::Comment& comment(std::u16string_view where) const;

  std::shared_ptr<OpenPresentation> presentation_;
  int slide_;
  std::size_t index_;
};

}  // namespace plexidune::powerpoint
