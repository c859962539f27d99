/*
 * Compiles the included list of board skills into one constant table.
 */
#include "database/board_skills.h"

namespace {

constexpr BoardSkillRows kBoards = {
#include "database/data/board_skills.inc"
};

}  // namespace

const BoardSkillRows& AuthoredBoardSkills() { return kBoards; }
