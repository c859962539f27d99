#pragma once
// The birthstone boards of the fifteen characters as the game plays them
// (data/board_skills.inc, rules in data/AUTHORING.md): the values of the
// built-in BoardSkillTable.

#include "database/character_data.h"

const BoardSkillRows& AuthoredBoardSkills();
