// The speed control: normal, fast (a third of every pause) or instant (no
// pauses), the options of the control in index.html. The browser remembers
// the choice; ?speed= overrides it for the visit. The game checks every
// pace with its own setting, as ?speed=.

const PACE_SETTING = 'nerok-tempo';

export function setUpPace(select, { parameters, setPace, afterChange }) {
  const paces = Array.from(select.options, (option) => option.value);
  let chosen = null; // changed on the page during this visit
  let asked = parameters.get('speed');
  const remembered = rememberedPace(paces);
  // The option for another pace from the address, while there is one.
  let fromAddress = null;

  // The pace the next game starts with, as the text ?speed= would give, or
  // null for the normal pace.
  function forGame() {
    if (chosen !== null) return chosen;
    if (asked !== null) return asked;
    return remembered;
  }

  function show() {
    const pace = forGame() ?? paces[0]; // the first option is the normal pace
    let option = Array.from(select.options).find((o) => o.value === pace);
    if (!option) {
      // Another pace from the address: shown as the address gives it.
      option = document.createElement('option');
      fromAddress = option;
      option.value = pace;
      option.textContent = '?speed=' + pace;
      select.append(option);
    }
    select.value = pace;
  }

  select.addEventListener('change', () => {
    const pace = select.value;
    if (setPace(pace) === false) {
      show();
    } else {
      chosen = pace;
      if (paces.includes(pace)) remember(pace);
    }
    afterChange();
  });
  // The game did not take ?speed= as a pace: the control shows the pace
  // the game runs at instead.
  function refused() {
    if (chosen === null && asked !== null) {
      asked = null;
      fromAddress?.remove();
      fromAddress = null;
      show();
    }
  }

  show();
  return { forGame, refused };
}

function rememberedPace(paces) {
  try {
    const value = localStorage.getItem(PACE_SETTING);
    return paces.includes(value) ? value : null;
  } catch (error) {
    return null;
  }
}

function remember(pace) {
  try {
    localStorage.setItem(PACE_SETTING, pace);
  } catch (error) {
    // Not remembered; it still holds until the page is left.
  }
}
